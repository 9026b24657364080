#pragma once
// Named layers (0 to 31) of scene objects. Physics filters contacts and ray casts by them.
#include <string>

namespace engine {

class LayerMask {
public:
    // Layer numbers by name; -1 for a name never defined.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void Define(int layer, const std::string& name);
    // A mask with the bits of the named layers (unknown names add nothing).
    static unsigned GetMask(std::initializer_list<const char*> names);
};

}  // namespace engine
