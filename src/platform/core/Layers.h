#pragma once
// Named physics/render layers (0..31) and masks of them. The engine names only its own layers
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5); the game names the
// rest at start-up, before its data is read.
#include <initializer_list>
#include <string>
#include <string_view>

namespace hl {

struct LayerMask {
    // Names a layer for the program's life. Naming a layer again as it is named does nothing;
    // a layer out of 0..31, an empty name, a layer already named otherwise or a name already
    // on another layer is a programming error: std::logic_error saying which.
    static void Register(int layer, std::string_view name);
    // -1 when the name is not a layer.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace hl
