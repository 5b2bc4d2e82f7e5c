/*
 * Places the traps and set-pieces from one table of rules, so that a single class serves all the
 * kinds. RegisterSetPieceKinds makes a kind from each row of Rules(), and the SetPieceKind it
 * creates keeps a reference to that row. Place goes from the item's keys to its template, side
 * offset and stretch of track, and returns at the first of the last three that fails. Only then
 * does it build the object, apply the tuned numbers and add it to the props group.
 */
#include "game/level/SetPieceKinds.h"

#include <cmath>
#include <utility>
#include <vector>

#include "game/level/LevelBounds.h"
#include "game/level/PropKind.h"
#include "platform/data/DataError.h"

namespace hl {

namespace {

// A number of a set-piece that a level tunes; its range is the field's (LevelBounds).
struct Tunable {
    const char* key;   // in the level item
    const char* part;  // below the template's root ("Truck"); empty: the root
    const char* component;
    const char* field;
    // Parts of the template whose children cap the value (a bridge's standing places).
    std::vector<const char*> capBy;
};

// One row of the table. Lengths and offsets are in track units, and behind and ahead are measured
// from the item's "at": a pit with 17 and 3 placed at 25 needs straight track from 8 to 28.
struct PieceRule {
    const char* kind;
    std::vector<std::pair<const char*, const char*>> types;  // "type" -> template; first: default
    float minSide, maxSide;                                  // |side|
    float behind, ahead;                                     // straight track needed around "at"
    std::vector<Tunable> tunables;
    const char* why;          // what the straight track is for
    bool facesCrowd = false;  // turned to look back down the track
};

// Built once on the first call and never changed, so references to its rows stay valid for the
// rest of the program; the factories and SetPieceKind depend on that. Each tunable's component and
// field must also have a row in LevelBounds, since Place dereferences the lookup without testing
// it.
const std::vector<PieceRule>& Rules() {
    static const std::vector<PieceRule> rules = {
        {"pit",
         {{"lava", "LavaPit"}, {"spike", "SpikePit"}, {"sliding-spike", "SlidingSpikePit"}},
         0,
         0,
         17,
         3,
         {{"maxDropCount", "", "PoolSystem", "maxDropCount", {}}},
         "its floor button 16 units before it"},
        {"firewall", {{"wall", "FireWallTrap"}}, 0, 0, 6, 12, {}, "its button and its fire"},
        {"firegun",
         {{"gun", "FireGunLane"}},
         0,
         4.4f,
         0,
         1,
         {{"period", "", "FirewallGun", "firePeriod", {}}},
         "the gun"},
        {"ball", {{"ball", "MetalBallTrap"}}, 0, 3.5f, 0, 31, {}, "the ball's run of 30 units"},
        {"obstacle", {{"obstacle", "MovingObstacleTrap"}}, 0, 0, 2, 2, {}, "its crossing"},
        {"decoration", {{"spinner", "SpinningDecoration"}}, 6, 15, 0, 0, {}, ""},
        {"weapons", {{"pickups", "WeaponPickups"}}, 0, 0, 0, 1, {}, "its row of pickups"},
        {"pack",
         {{"pack", "ZombiePack"}},
         0,
         3,
         0,
         0,
         {{"zombies", "", "EnemyGroupSpawner", "maxEnemyCount", {}},
          {"life", "", "EnemyGroupSpawner", "enemyLifeCount", {}},
          {"speed", "", "EnemyGroupSpawner", "enemySpeed", {}}},
         "",
         true},
        {"bridge",
         {{"bridge", "ZombieBridge"}},
         0,
         0,
         15,
         3,
         {{"zombies", "", "EnemyBridgeSystem", "spawnCount", {"Places"}}},
         "its trigger 14 units before it"},
        {"truck",
         {{"truck", "ZombieTruck"}},
         0,
         0,
         0,
         104,
         {{"zombies", "Truck", "EnemyTruckController", "spawnCount", {"Truck/Bed", "Landings"}}},
         "the truck's drive of 60 units from 100 ahead"},
    };
    return rules;
}

// "a pit", "an obstacle"
std::string Article(const std::string& kind) {
    // Goes by the first letter alone, which suits the kinds in the table; an empty kind gets "a ".
    const bool vowel = !kind.empty() && std::string("aeiou").find(kind[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + kind;
}

class SetPieceKind : public LevelItemKind {
  public:
    explicit SetPieceKind(const PieceRule& rule) : rule_(rule) {}

    void Place(const LevelItem& item, float distance, float side, LevelContext& level) override {
        const auto fmt = FormatLevelNumber;
        const std::string kind = rule_.kind;
        std::vector<std::string_view> keys{"kind", "at", "side", "type"};
        // The accepted keys follow the rule: "life" is listed for a pack but not for a pit.
        for (const Tunable& t : rule_.tunables) keys.push_back(t.key);
        item.CheckKeys(keys, " of a " + kind);

        // Without a "type" the first template in the row is used, so reordering a row's types
        // changes the default.
        const char* templateName = rule_.types.front().second;
        if (const LevelItem type = item.Child("type"); type.exists()) {
            // Null marks a type not found yet. The loop runs to the end even after a match because
            // it also gathers the names for the message.
            templateName = nullptr;
            std::string names;
            for (const auto& [name, t] : rule_.types) {
                names += std::string(names.empty() ? "" : ", ") + name;
                if (type.IsText() && type.TextValue() == name) templateName = t;
            }
            if (!templateName) {
                type.Error("unknown " + kind + " type " + type.Describe() + " (" + names + ")");
                return;
            }
        }
        const float a = std::abs(side);
        // The range applies to both sides of the track: a decoration, with 6 to 15, may stand at
        // -8 but not at 3. A rule with 0 and 0 accepts the centre line alone.
        if (a < rule_.minSide || a > rule_.maxSide) {
            item.Child("side").Error(Article(kind) + " stands at a side offset " +
                                     (rule_.maxSide == 0 ? std::string("of 0 (it spans the track)")
                                                         : "from " + fmt(rule_.minSide) + " to " +
                                                               fmt(rule_.maxSide) + " either way") +
                                     ", not " + fmt(side));
            return;
        }
        // The straight stretch it needs must hold no corner and end before the finish.
        const float from = distance - rule_.behind, to = distance + rule_.ahead;
        const LevelItem at = item.Child("at");
        // Both ends are inclusive: a ball, which needs 31 units ahead, may stand at 69 on a track
        // of 100 but not at 70.
        if (from < 0 || to > level.length()) {
            at.Error(Article(kind) + " needs " + fmt(rule_.behind) +
                     " units of track before it and " + fmt(rule_.ahead) + " after it (" +
                     rule_.why + "), within 0 to " + fmt(level.length()));
            return;
        }
        // Strict comparisons let a corner touch the stretch without overlapping it. For a stretch
        // from 8 to 28, a corner that ends at 8 or starts at 28 is accepted, while one from 27 to
        // 35 is refused.
        for (const TrackLayout::Piece& p : level.track().pieces())
            if (p.corner && p.start < to && p.start + p.length > from) {
                at.Error(Article(kind) +
                         (*rule_.why ? " needs straight track from " + fmt(from) + " to " +
                                           fmt(to) + " (" + rule_.why + ")"
                                     : std::string(" must stand on a straight piece")) +
                         ", but a corner starts at " + fmt(p.start));
                return;
            }

        LevelObject piece;
        piece.name =
            std::string(templateName) + "_" + std::to_string(level.NextNumber(templateName));
        piece.templateName = templateName;
        // A number the level leaves out is skipped, so nothing overrides the template for it.
        for (const Tunable& t : rule_.tunables) {
            const LevelItem v = item.Child(t.key);
            if (!v.exists()) continue;
            const LevelFieldBounds& bounds = *FindLevelFieldBounds(t.component, t.field);
            double max = bounds.max;
            std::string capWhy;
            // The smallest count wins: with 1000 from the bounds and parts holding 12 and 8
            // children, the maximum becomes 8 and the message names the part with 8. A negative
            // count sets no cap.
            for (const char* part : t.capBy) {
                const int n = level.ChildCount(std::string(templateName) + "/" + part);
                if (n >= 0 && n < max) {
                    max = n;
                    capWhy = std::string(" (the ") + templateName + " has " + std::to_string(n) +
                             " places in " + Quote(part) + ")";
                }
            }
            // A refused value is dropped, but the loop goes on so that the item's other numbers
            // are checked too, and the piece is still added.
            if (!CheckLevelValue(bounds, v, max, capWhy)) continue;
            // An empty part means the template's root, whose values travel with the piece itself;
            // values for a deeper part go to the level under the piece's name, which must be set
            // by now.
            if (*t.part)
                level.AddPartValues(kPropsGroup, piece.name, t.part, t.component,
                                    LevelValue().Set(t.field, v.Value()), v.at(), false);
            else
                piece.Set(t.component, t.field, v.Value());
        }
        const TrackPose pose = level.At(distance, side);
        piece.position = pose.position;
        piece.yaw = pose.yaw + (rule_.facesCrowd ? 180.0f : 0.0f);
        level.Add(kPropsGroup, std::move(piece), item.at());
    }

  private:
    const PieceRule& rule_;
};

}  // namespace

void RegisterSetPieceKinds(LevelKindRegistry& kinds) {
    kinds.AddGroup(kPropsGroup);
    for (const PieceRule& rule : Rules()) {
        // The capture refers to the row in the static table, not to a copy local to the loop, so
        // the factory can run long after this function returns.
        LevelKindInfo kind{rule.kind, [&rule] { return std::make_unique<SetPieceKind>(rule); }};
        kind.besideTrack = true;  // a rule's own side range decides
        kinds.AddKind(std::move(kind));
    }
}

}  // namespace hl
