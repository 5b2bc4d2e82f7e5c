#include "game/GameLayers.h"

#include "platform/core/Layers.h"

namespace hl {

void RegisterGameLayers() {
    for (const GameLayer& layer : kGameLayers) LayerMask::Register(layer.number, layer.name);
}

}  // namespace hl
