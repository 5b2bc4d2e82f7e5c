#pragma once
// Named physics/render layers (0..31) and masks of them.
#include <string>
#include <string_view>

namespace hl {

struct LayerMask {
    // -1 when the name is not a layer.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace hl
