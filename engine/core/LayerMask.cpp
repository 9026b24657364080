/*
 * Keeps one table of 32 layer names, partly filled at first use, and converts between names,
 * numbers and bit masks.
 */
#include "core/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& n = Names();
    // Unnamed slots hold empty strings, so without the check an empty name would match one of
    // them. If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = name;
}

unsigned LayerMask::GetMask(std::initializer_list<const char*> names) {
    unsigned mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // With the initial names, "Water" (4) and "UI" (5) give 16 | 32 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine
