/*
 * Keeps one table of 32 layer names, seeded with the engine's own on first use, and answers
 * lookups in both directions from it. Register is the only writer and keeps a name from landing on
 * two layers, so the first match in NameToLayer is the only one. Names must be registered before
 * other threads look them up.
 */
#include "platform/core/Layers.h"

#include <array>
#include <stdexcept>

namespace hl {

namespace {

constexpr int kLayerCount = 32;

// Written at start-up only, so that lookups need no lock.
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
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

void LayerMask::Register(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::logic_error("layer " + std::to_string(layer) + " is not in 0..31");
    if (name.empty())
        throw std::logic_error("layer " + std::to_string(layer) + " is given an empty name");
    auto& names = Names();
    // Tested before the conflicts below, which would otherwise reject a harmless repeat.
    if (names[layer] == name) return;
    if (!names[layer].empty())
        throw std::logic_error("layer " + std::to_string(layer) + " is already named \"" +
                               names[layer] + "\", not \"" + std::string(name) + "\"");
    // Giving layer 7 the name "UI" throws here, since layer 5 holds it.
    if (const int other = NameToLayer(name); other >= 0)
        throw std::logic_error("\"" + std::string(name) + "\" already names layer " +
                               std::to_string(other));
    names[layer] = name;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        // "Water" and "UI" give 16 | 32 = 48. An unknown name is -1, which must not be used as a
        // shift.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace hl
