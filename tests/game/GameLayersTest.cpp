#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/enemies/EnemyBridgeSystem.h"
#include "platform/core/Layers.h"

namespace hl {
namespace {

// Scenes and templates name the layers and the state dump shows their numbers: both stay put.
TEST(GameLayers, TheGameStartsWithItsLayersAtTheirNumbers) {
    TypeRegistry registry;
    RegisterGameTypes(registry);
    const std::pair<const char*, int> layers[] = {{"Ground", 6},  {"Character", 7}, {"Enemy", 8},
                                                  {"Bullet", 9},  {"Obstacle", 10}, {"Trigger", 11},
                                                  {"Default", 0}, {"UI", 5}};
    for (const auto& [name, number] : layers)
        EXPECT_EQ(LayerMask::NameToLayer(name), number) << name;
    // The bridge's zombies are set off by whatever enters on the members' layer.
    EXPECT_EQ(LayerMask::LayerToName(EnemyBridgeSystem::kTriggerLayer), "Character");
    RegisterGameTypes(registry);  // again, as every test fixture does: no clash
}

}  // namespace
}  // namespace hl
