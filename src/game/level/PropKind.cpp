/*
 * Places a template named by the level itself and overlays the values the level sets on it. Place
 * builds the object from the track pose, sorts the entries of "set" into values for the root and
 * values for parts below it, and adds the object last. Only a missing template name stops the
 * placement: a bad "set" is reported and the prop is still added.
 */
#include "game/level/PropKind.h"

#include "game/level/LevelBounds.h"
#include "platform/data/DataError.h"

namespace hl {

namespace {

class PropKind : public LevelItemKind {
  public:
    void Place(const LevelItem& item, float at, float side, LevelContext& level) override {
        item.CheckKeys({"kind", "at", "side", "template", "yaw", "set"});
        std::string name;
        if (!item.Text("template", name, true)) return;
        float yaw = 0;
        item.Number("yaw", yaw, false);
        const TrackPose pose = level.At(at, side);
        LevelObject prop;
        // The name is settled first because AddPartValues below refers to the prop by it.
        prop.name = name + "_" + std::to_string(level.NextNumber(name));
        prop.templateName = name;
        prop.position = pose.position;
        // The item's yaw turns the prop from the track's own heading at that point; 0 leaves it
        // along the track.
        prop.yaw = pose.yaw + yaw;
        if (const LevelItem set = item.Child("set"); set.exists()) {
            if (!set.IsObject()) {
                set.Error("expected {\"Component\": {\"field\": value}}, got " + set.Describe());
            } else {
                for (const auto& [key, values] : set.Entries()) {
                    // "Part/Path.Component" reaches a part below the template's root.
                    const size_t dot = key.rfind('.');
                    // The last dot splits the key: "A/B.C" gives part "A/B" and component "C".
                    if (dot == std::string::npos) {
                        // CheckLevelFields returns nothing, so the values are copied even after it
                        // reports one.
                        CheckLevelFields(key, values);
                        prop.SetComponent(key, values.Value());
                    } else if (dot == 0 || dot + 1 == key.size()) {
                        values.Error("expected \"Component\" or \"Part/Path.Component\", got " +
                                     Quote(key));
                    } else {
                        // The same ranges as the set-pieces that tune these components.
                        CheckLevelFields(key.substr(dot + 1), values);
                        level.AddPartValues(kPropsGroup, prop.name, key.substr(0, dot),
                                            key.substr(dot + 1), values.Value(), values.at(), true);
                    }
                }
                prop.valueSources.emplace_back("", set.at());
            }
        }
        level.Add(kPropsGroup, std::move(prop), item.at());
    }
};

}  // namespace

void RegisterPropKind(LevelKindRegistry& kinds) {
    kinds.AddGroup(kPropsGroup);
    LevelKindInfo prop{"prop", [] { return std::make_unique<PropKind>(); }};
    prop.besideTrack = true;
    kinds.AddKind(std::move(prop));
}

}  // namespace hl
