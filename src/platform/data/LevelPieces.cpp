// Traps and set-pieces of a compact level: each kind names its templates, where on the track it
// may stand, how much straight track it needs, and the numbers a level may tune.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/LevelExpander.h"

namespace hl::level {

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

// One row of the table in Rules, which Piece reads to check and place an item of that kind.
struct PieceRule {
    const char* kind;
    std::vector<std::pair<const char*, const char*>> types;  // "type" -> template; first: default
    float minSide, maxSide;                                  // |side|
    float behind, ahead;                                     // straight track needed around "at"
    std::vector<Tunable> tunables;
    const char* why;          // what the straight track is for
    bool facesCrowd = false;  // turned to look back down the track
};

// Built once, on the first call. IsPieceKind, PieceKinds and Piece all work from this table, so a
// row added here is recognized, listed in messages and placed without further code. Its tunables
// need field bounds, though, as Piece looks those up.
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
    // The empty test comes first because kind[0] is read after it.
    const bool vowel = !kind.empty() && std::string("aeiou").find(kind[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + kind;
}

}  // namespace

bool Expander::IsPieceKind(const std::string& kind) {
    for (const PieceRule& r : Rules())
        if (kind == r.kind) return true;
    return false;
}

// Each name comes with a leading comma, because ReadItem appends the result to a list that already
// ends in "prop".
std::string Expander::PieceKinds() {
    std::string list;
    for (const PieceRule& r : Rules()) list += std::string(", ") + r.kind;
    return list;
}

// Checks an item against its kind's rule, then adds the object to "Props". ReadItem must have
// passed the kind through IsPieceKind first: the "kind" text is read without a check and rule is
// used without a test for null. A wrong type, side or stretch of track refuses the piece, while an
// unknown key or a bad tunable is only reported.
void Expander::Piece(const Json& item, const std::string& at, float distance, float side) {
    const std::string kind = item["kind"].get<std::string>();
    const PieceRule* rule = nullptr;
    for (const PieceRule& r : Rules())
        if (kind == r.kind) rule = &r;
    // The allowed keys differ by kind, so the list is put together from the shared keys and the
    // rule's tunables.
    std::vector<const char*> keys{"kind", "at", "side", "type"};
    for (const Tunable& t : rule->tunables) keys.push_back(t.key);
    for (auto it = item.begin(); it != item.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            Error(at + PointerKey(it.key()), "unknown key " + Quote(it.key()) + " of a " + kind);

    // With no "type" the first template of the rule is used, so a plain pit is a LavaPit.
    const char* templateName = rule->types.front().second;
    if (const auto type = item.find("type"); type != item.end()) {
        // Cleared so that a type matching no name is noticed after the loop. A value that is not a
        // string matches none either and gets the same message.
        templateName = nullptr;
        std::string names;
        for (const auto& [name, t] : rule->types) {
            names += std::string(names.empty() ? "" : ", ") + name;
            if (*type == name) templateName = t;
        }
        if (!templateName) {
            Error(at + "/type",
                  "unknown " + kind + " type " + DescribeJson(*type) + " (" + names + ")");
            return;
        }
    }
    const float a = std::abs(side);
    if (a < rule->minSide || a > rule->maxSide) {
        // A maximum of 0 means the piece fills the width, so the message says that instead of
        // giving a range from 0 to 0.
        Error(at + "/side", Article(kind) + " stands at a side offset " +
                                (rule->maxSide == 0 ? std::string("of 0 (it spans the track)")
                                                    : "from " + Format(rule->minSide) + " to " +
                                                          Format(rule->maxSide) + " either way") +
                                ", not " + Format(side));
        return;
    }
    // The straight stretch it needs must hold no corner and end before the finish.
    const float from = distance - rule->behind, to = distance + rule->ahead;
    if (from < 0 || to > track_.length()) {
        Error(at + "/at", Article(kind) + " needs " + Format(rule->behind) +
                              " units of track before it and " + Format(rule->ahead) +
                              " after it (" + rule->why + "), within 0 to " +
                              Format(track_.length()));
        return;
    }
    // Both comparisons are strict, so a corner may touch the stretch: for 3 to 23, one that ends
    // at 3 or starts at 23 is allowed. A kind needing no stretch is refused only when its point
    // lies inside a corner.
    for (const TrackLayout::Piece& p : track_.pieces())
        if (p.corner && p.start < to && p.start + p.length > from) {
            Error(at + "/at", Article(kind) +
                                  (*rule->why ? " needs straight track from " + Format(from) +
                                                    " to " + Format(to) + " (" + rule->why + ")"
                                              : std::string(" must stand on a straight piece")) +
                                  ", but a corner starts at " + Format(p.start));
            return;
        }

    // Counted only after the checks that refuse a piece, so a refused one leaves no gap in the
    // numbers.
    const std::string name =
        std::string(templateName) + "_" + std::to_string(counters_[templateName]++);
    Json components = Json::object();
    for (const Tunable& t : rule->tunables) {
        const auto v = item.find(t.key);
        if (v == item.end()) continue;
        const std::string vat = at + PointerKey(t.key);
        // The result is used without a test for null, so each tunable in Rules must have bounds
        // for its component and field.
        const FieldBounds& bounds = *FindFieldBounds(t.component, t.field);
        double max = bounds.max;
        std::string capWhy;
        // The smallest count wins. If the field allows 20 and the truck's two parts have 8 and 6
        // children, max ends at 6 and capWhy names the second part. A negative count sets no cap.
        for (const char* part : t.capBy) {
            const int n = ChildCount(std::string(templateName) + "/" + part);
            if (n >= 0 && n < max) {
                max = n;
                capWhy = std::string(" (the ") + templateName + " has " + std::to_string(n) +
                         " places in " + Quote(part) + ")";
            }
        }
        // A value out of bounds is left out, and the piece is still placed without it.
        if (!InBounds(bounds, *v, vat, max, capWhy)) continue;
        // A tunable with a part goes to that object below the root, as the truck's "zombies" does;
        // the others are set on the root's component.
        if (*t.part)
            AddPartValues(name, t.part, t.component, {{t.field, *v}}, vat, false);
        else
            components[t.component][t.field] = *v;
    }
    const TrackPose pose = track_.At(distance, side);
    Json object = {{"name", name},
                   {"template", templateName},
                   {"position", Vec(pose.position)},
                   {"rotation", Yaw(pose.yaw + (rule->facesCrowd ? 180.0f : 0.0f))}};
    if (!components.empty()) object["components"] = std::move(components);
    Add("Props", std::move(object), at);
}

}  // namespace hl::level
