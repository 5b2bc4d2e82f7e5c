/*
 * Registers the "collectable" level item and turns each one into a character object, numbered
 * within its group and placed at the item's distance and side offset on the track.
 */
#include "game/level/CollectableKind.h"

namespace hl {

namespace {

constexpr const char* kGroup = "Collectables";

class CollectableKind : public LevelItemKind {
  public:
    void Place(const LevelItem& item, float at, float side, LevelContext& level) override {
        item.CheckKeys({"kind", "at", "side", "zombie"});
        std::string zombie = "ZombieNormal";
        // The default is set before the read, which may overwrite it.
        item.Text("zombie", zombie, false);
        const TrackPose pose = level.At(at, side);
        LevelObject character;
        character.name = "Collectable_" + std::to_string(level.NextNumber(kGroup));
        character.templateName = "Collectable";
        character.position = pose.position;
        character.yaw = pose.yaw + 180;  // facing the crowd
        // Only a reference to the zombie's template is stored on the component; no zombie is
        // created here.
        character.Set("CollectableCharacter", "enemyPrefab", LevelValue::Template(zombie));
        level.Add(kGroup, std::move(character), item.at());
    }
};

}  // namespace

void RegisterCollectableKind(LevelKindRegistry& kinds) {
    kinds.AddGroup(kGroup);
    kinds.AddKind({"collectable", [] { return std::make_unique<CollectableKind>(); }});
}

}  // namespace hl
