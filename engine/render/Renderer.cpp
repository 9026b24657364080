#include "Renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
long serial = 0;
}  // namespace

void Renderer::OnEnable() {
    enableSerial = ++serial;
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

}  // namespace engine
