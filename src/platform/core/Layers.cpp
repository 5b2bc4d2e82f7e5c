#include "platform/core/Layers.h"

#include <array>

namespace hl {

namespace {
// Members sit on layer 7 so that set-pieces triggered by "layer 7" react to the crowd.
constexpr std::array<std::string_view, 32> kLayers = {"Default",
                                                      "TransparentFX",
                                                      "Ignore Raycast",
                                                      "",
                                                      "Water",
                                                      "UI",
                                                      "Ground",
                                                      "Character",
                                                      "Enemy",
                                                      "Bullet",
                                                      "Obstacle",
                                                      "Trigger",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      ""};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return std::string(kLayers[layer]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace hl
