// The items of a compact level: gate groups, pickups, collectables, props and spawners.
#include <cmath>
#include <set>

#include "platform/data/LevelExpander.h"

namespace hl::level {

// Splits the name with ParseKindName, then checks the kind and the range, leaving the message of
// the first failed check in why. kind and value may already be written when it returns false, so
// use them only after true.
bool ParseGate(const std::string& name, std::string& kind, int& value, std::string& why) {
    if (!ParseKindName(name, kind, value)) {
        why = "the gate name " + Quote(name) +
              " does not read as kind, underscore and number (\"Multiply_2\", \"Divide_3\", "
              "\"Add_10\")";
        return false;
    }
    if (kind != "Multiply" && kind != "Divide" && kind != "Add") {
        why = "unknown gate kind " + Quote(kind) + " in " + Quote(name) +
              " (Multiply, Divide or Add)";
        return false;
    }
    // The range check below would refuse zero as well; testing it first gives a message that names
    // the division.
    if (kind == "Divide" && value == 0) {
        why = "the gate " + Quote(name) + " would divide the crowd by zero";
        return false;
    }
    // Add may be 0, while a factor starts at 1: Add_0 and Multiply_1 pass, Multiply_0 does not.
    const bool add = kind == "Add";
    if (value < (add ? 0 : 1) || value > (add ? kMaxGateAdd : kMaxGateFactor)) {
        why = "the gate " + Quote(name) +
              " is out of range: Multiply_n and Divide_n take n from 1 to " +
              std::to_string(kMaxGateFactor) + ", Add_n from 0 to " + std::to_string(kMaxGateAdd);
        return false;
    }
    return true;
}

// Places a row of gates across the track at one distance, as a group object with a DoorSystem and
// one child for each gate accepted. A bad gate is reported and left out while the loop goes on, so
// one pass can report several faults.
void Expander::Gates(const Json& item, const std::string& at, float distance) {
    CheckKeys(item, at, {"kind", "at", "gates"});
    const auto list = item.find("gates");
    // The test for a missing list must come first, because the tests after it read through the
    // iterator.
    if (list == item.end() || !list->is_array() || list->empty() ||
        list->size() > static_cast<size_t>(kMaxGates)) {
        // A missing list is reported at the item itself, as there is no /gates value to point to.
        Error(list == item.end() ? at : at + "/gates",
              "a gate group needs a list of 1 to " + std::to_string(kMaxGates) + " gate names");
        return;
    }
    // The number is taken only once the list has passed, so a refused list uses none up.
    const std::string groupName = "GateGroup_" + std::to_string(counters_["Gates"]++);
    const TrackPose pose = track_.At(distance);
    Json group = {
        {"name", groupName}, {"position", Vec(pose.position)}, {"rotation", Yaw(pose.yaw)}};
    Json doors = Json::array();
    Json gates = Json::array();
    std::set<std::string> seen;
    // The width is shared out by the length of the list as written, refused gates included, so the
    // remaining gates keep their places.
    const auto n = static_cast<float>(list->size());
    const float span = track_.width() / n;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string gat = at + "/gates" + PointerIndex(i);
        const Json& g = (*list)[i];
        std::string name, kind, why;
        int value = 0;
        if (!g.is_string()) {
            Error(gat, "expected a gate name, got " + DescribeJson(g));
            continue;
        }
        name = g.get<std::string>();
        if (!ParseGate(name, kind, value, why)) {
            Error(gat, why);
            continue;
        }
        // The name is the last step of the door's path, so two gates alike in one group would
        // share a path.
        if (!seen.insert(name).second) {
            Error(gat, "two gates named " + Quote(name) + " in one group");
            continue;
        }
        // Multiply_1, Divide_1 and Add_0 change nothing; they neither grow nor shrink the crowd
        // and get the neutral color.
        const bool grows = (kind == "Multiply" && value > 1) || (kind == "Add" && value > 0);
        const bool shrinks = kind == "Divide" ? value > 1 : kind == "Multiply" && value < 1;
        const char* sign = kind == "Multiply" ? "\u00D7" : kind == "Divide" ? "\u00F7" : "+";
        const char* color = grows ? kGrowColor : shrinks ? kShrinkColor : kNeutralColor;
        // The middle of slot i, measured from the center line. On a track 6 wide with two gates,
        // span is 3 and the centers are -3 + 3 * 0.5 = -1.5 and -3 + 3 * 1.5 = 1.5. The gate's
        // width scale is the slot less kGateGap.
        const float x = -track_.width() * 0.5f + span * (static_cast<float>(i) + 0.5f);
        gates.push_back({{"name", name},
                         {"template", "Gate"},
                         {"position", Vec({x, 0, 0})},
                         {"scale", Vec({span - kGateGap, 1, 1})},
                         {"components",
                          {{"MeshRenderer", {{"color", color}}},
                           {"TextMesh", {{"text", sign + std::to_string(value)}}}}}});
        // The path has to match where the gate ends up: the group is added to "Gates" below under
        // this same groupName.
        doors.push_back(Path("Gates", groupName) + "/" + name);
    }
    group["components"] = {{"DoorSystem", {{"doors", doors}}}};
    group["children"] = std::move(gates);
    Add("Gates", std::move(group), at);
}

// Places a weapon pickup. A name that does not read as Gun_ and a number, or a slot outside 0 to
// kWeaponSlots - 1, is reported and nothing is placed.
void Expander::Pickup(const Json& item, const std::string& at, float distance, float side) {
    CheckKeys(item, at, {"kind", "at", "side", "gun"});
    std::string gun, kind;
    int slot = 0;
    if (!Text(item, "gun", at, gun, true)) return;
    if (!ParseKindName(gun, kind, slot) || kind != "Gun") {
        Error(at + "/gun", "the pickup name " + Quote(gun) +
                               " does not read as \"Gun_\" and a weapon number (\"Gun_3\")");
        return;
    }
    if (slot < 0 || slot >= kWeaponSlots) {
        Error(at + "/gun", "no weapon " + std::to_string(slot) + " in " + Quote(gun) +
                               " (weapons are 0 to " + std::to_string(kWeaponSlots - 1) + ")");
        return;
    }
    const TrackPose pose = track_.At(distance, side);
    // The search for an underscore starts at index 4, just past "Gun_", so "Gun_3" is its own
    // template, and a name such as "Gun_3_1" would use the template "Gun_3". The object keeps the
    // full name.
    Add("Pickups",
        {{"name", gun},
         {"template", gun.substr(0, gun.find('_', 4))},
         {"position", Vec(pose.position + Vector3(0, kPickupHeight, 0))},
         {"rotation", Yaw(pose.yaw)}},
        at);
}

void Expander::Collectable(const Json& item, const std::string& at, float distance, float side) {
    CheckKeys(item, at, {"kind", "at", "side", "zombie"});
    // The default that stands when the item names no zombie.
    std::string zombie = "ZombieNormal";
    Text(item, "zombie", at, zombie, false);
    const TrackPose pose = track_.At(distance, side);
    // The half turn makes it face back down the track. The zombie is not placed here, only
    // referred to as a template in enemyPrefab.
    Add("Collectables",
        {{"name", "Collectable_" + std::to_string(counters_["Collectables"]++)},
         {"template", "Collectable"},
         {"position", Vec(pose.position)},
         {"rotation", Yaw(pose.yaw + 180)},
         {"components", {{"CollectableCharacter", {{"enemyPrefab", {{"template", zombie}}}}}}}},
        at);
}

// Places a template by name. Values in "set" for the root go into the object's own components,
// while values for a part below the root are handed to AddPartValues under the prop's name.
void Expander::Prop(const Json& item, const std::string& at, float distance, float side) {
    CheckKeys(item, at, {"kind", "at", "side", "template", "yaw", "set"});
    std::string name;
    if (!Text(item, "template", at, name, true)) return;
    // Added to the track's own yaw, so 0 keeps the prop aligned with the track where it stands.
    float yaw = 0;
    Number(item, "yaw", at, yaw, false);
    const TrackPose pose = track_.At(distance, side);
    // Numbered per template in the counters that Piece uses too, so a template placed both as a
    // prop and as a set-piece does not get one name twice in "Props".
    Json object = {{"name", name + "_" + std::to_string(counters_[name]++)},
                   {"template", name},
                   {"position", Vec(pose.position)},
                   {"rotation", Yaw(pose.yaw + yaw)}};
    const std::string propName = object["name"].get<std::string>();
    if (const auto set = item.find("set"); set != item.end()) {
        if (!set->is_object()) {
            Error(at + "/set",
                  "expected {\"Component\": {\"field\": value}}, got " + DescribeJson(*set));
        } else {
            // "Part/Path.Component" reaches a part below the template's root.
            Json root = Json::object();
            for (auto it = set->begin(); it != set->end(); ++it) {
                // The last dot divides part from component: "Truck/Bed.Light" gives the part
                // "Truck/Bed" and the component "Light". Without a dot the whole key is a
                // component of the root.
                const size_t dot = it.key().rfind('.');
                if (dot == std::string::npos) {
                    CheckFieldValues(it.key(), it.value(), at + "/set" + PointerKey(it.key()));
                    root[it.key()] = it.value();
                } else if (dot == 0 || dot + 1 == it.key().size()) {
                    Error(at + "/set" + PointerKey(it.key()),
                          "expected \"Component\" or \"Part/Path.Component\", got " +
                              Quote(it.key()));
                } else {
                    CheckFieldValues(it.key().substr(dot + 1), it.value(),
                                     at + "/set" + PointerKey(it.key()));
                    AddPartValues(propName, it.key().substr(0, dot), it.key().substr(dot + 1),
                                  it.value(), at + "/set" + PointerKey(it.key()), true);
                }
            }
            if (!root.empty()) object["components"] = std::move(root);
        }
    }
    Add("Props", std::move(object), at);
}

// Checks what the kinds have in common, then hands the item to the method for its kind. The kind
// is read first because the limits on "at" and "side" depend on it. An item out of range ends
// here, so the methods called below can rely on distance and side being within these limits.
void Expander::ReadItem(const Json& item, size_t index) {
    const std::string at = "/items" + PointerIndex(index);
    if (!item.is_object()) {
        Error(at, "expected an item object, got " + DescribeJson(item));
        return;
    }
    std::string kind;
    if (!Text(item, "kind", at, kind, true)) return;
    const float length = track_.length();
    const bool spawner = kind == "spawner";
    float distance = 0, side = 0;
    if (!Number(item, "at", at, distance, true)) return;
    // A spawner may stand far past the finish: it advances towards the crowd.
    const float limit = spawner ? length + kSpawnerReach : length;
    if (distance < 0 || distance > limit) {
        Error(at + "/at", "the distance " + Format(distance) + " lies off the track (0 to " +
                              Format(limit) + ")");
        return;
    }
    // side stays 0 when the item gives none. On a track 6 wide an ordinary item may stand up to 3
    // from the center line, and a prop or set-piece up to 9; a set-piece must then also meet its
    // own rule in Piece.
    if (Number(item, "side", at, side, false)) {
        // Props and set-pieces may stand beside the track; their rules say how far.
        const bool beside = kind == "prop" || IsPieceKind(kind);
        const float half = track_.width() * 0.5f * (beside ? 3.0f : 1.0f);
        if (std::abs(side) > half) {
            Error(at + "/side", "the side offset " + Format(side) +
                                    " lies off the track (within ±" + Format(half) + ")");
            return;
        }
    }
    // Gates take no side, since the row fills the width of the track.
    if (kind == "gates") {
        Gates(item, at, distance);
    } else if (kind == "pickup") {
        Pickup(item, at, distance, side);
    } else if (kind == "collectable") {
        Collectable(item, at, distance, side);
    } else if (kind == "prop") {
        Prop(item, at, distance, side);
    } else if (IsPieceKind(kind)) {
        Piece(item, at, distance, side);
    } else if (spawner) {
        CheckKeys(item, at, {"kind", "at", "values"});
        Json values = Json::object();
        if (const auto v = item.find("values"); v != item.end()) {
            if (v->is_object()) {
                values = *v;
                CheckFieldValues("EnemySpawner", values, at + "/values");
            } else
                Error(at + "/values", "expected {\"field\": value}, got " + DescribeJson(*v));
        }
        // Spawners are gathered here instead of being added as objects at once. The item's pointer
        // goes with each, and one whose "values" is not an object is reported but still kept, with
        // no values.
        spawners_.push_back({distance, std::move(values), at});
    } else {
        Error(at + "/kind", "unknown kind " + Quote(kind) +
                                " (gates, pickup, collectable, spawner, prop" + PieceKinds() + ")");
    }
}

}  // namespace hl::level
