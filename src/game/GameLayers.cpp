#include "game/GameLayers.h"

#include <string_view>

#include "platform/core/Layers.h"

namespace hl {

namespace {

struct GameLayer {
    int number;
    std::string_view name;
};

// Members sit on layer 7 so that set-pieces triggered by "layer 7" react to the crowd.
constexpr GameLayer kGameLayers[] = {
    {6, "Ground"}, {7, "Character"}, {8, "Enemy"}, {9, "Bullet"}, {10, "Obstacle"}, {11, "Trigger"},
};

}  // namespace

void RegisterGameLayers() {
    for (const GameLayer& layer : kGameLayers) LayerMask::Register(layer.number, layer.name);
}

}  // namespace hl
