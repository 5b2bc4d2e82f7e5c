/*
 * Turns a level's weapon item into an object floating over the track. RegisterPickupKind hands the
 * registry a group and a factory; Place then checks the gun's text, its form and its number in
 * turn. Each failed check returns before level.Add, so a refused item puts nothing in the level.
 */
#include "game/level/PickupKind.h"

#include "game/level/GateRule.h"
#include "platform/data/DataError.h"

namespace hl {

namespace {

constexpr float kPickupHeight = 1;  // pickups float above the track
constexpr int kWeaponSlots = 10;

class PickupKind : public LevelItemKind {
  public:
    void Place(const LevelItem& item, float at, float side, LevelContext& level) override {
        item.CheckKeys({"kind", "at", "side", "gun"});
        std::string gun;
        if (!item.Text("gun", gun, true)) return;
        const std::optional<TrackName> name = ReadTrackName(gun);
        const LevelItem where = item.Child("gun");
        if (!name || name->kind != "Gun") {
            where.Error("the pickup name " + Quote(gun) +
                        " does not read as \"Gun_\" and a weapon number (\"Gun_3\")");
            return;
        }
        // Slots count from 0, so with 10 of them "Gun_9" passes and "Gun_10" is refused.
        if (name->n >= kWeaponSlots) {
            where.Error("no weapon " + std::to_string(name->n) + " in " + Quote(gun) +
                        " (weapons are 0 to " + std::to_string(kWeaponSlots - 1) + ")");
            return;
        }
        const TrackPose pose = level.At(at, side);
        LevelObject pickup;
        pickup.name = gun;
        // The search starts at index 4, past the underscore of "Gun_"; with no second underscore
        // the whole name is kept.
        pickup.templateName = gun.substr(0, gun.find('_', 4));  // "Gun_3_left" is a "Gun_3"
        pickup.position = pose.position + Vector3(0, kPickupHeight, 0);
        pickup.yaw = pose.yaw;
        level.Add("Pickups", std::move(pickup), item.at());
    }
};

}  // namespace

void RegisterPickupKind(LevelKindRegistry& kinds) {
    kinds.AddGroup("Pickups");
    kinds.AddKind({"pickup", [] { return std::make_unique<PickupKind>(); }});
}

}  // namespace hl
