#include "platform/data/LevelBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "platform/data/TrackLayout.h"

namespace hl {

namespace {

constexpr float kDefaultWidth = 10;
constexpr float kDefaultFinishLength = 25;
constexpr float kPathSpacing = 10;   // [units] between path points on straights
constexpr float kPathBeyond = 5;     // the path runs on past the finish line
constexpr float kPickupHeight = 1;   // pickups float above the track
constexpr float kGateGap = 0.4f;     // between neighbouring gates of a group
constexpr int kMaxGates = 4;
constexpr int kWeaponSlots = 10;
constexpr float kSpawnerReach = 1000;  // [units] past the track's end

const char* const kGrowColor = "#3FD16B";
const char* const kShrinkColor = "#F0475A";
const char* const kNeutralColor = "#3FA9F5";

Json Vec(const Vector3& v) {
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

Json Yaw(float yaw) {
    float y = std::fmod(yaw, 360.0f);
    if (y < 0) y += 360;
    return Json::array({0, std::round(y * 1000.0f) / 1000.0f, 0});
}

std::string Format(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

class Expander {
  public:
    Expander(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log)
        : root_(root), file_(file), out_(out), log_(log), track_(kDefaultWidth) {}

    bool Run();

  private:
    void Error(const std::string& pointer, const std::string& message) {
        log_.Add(file_, pointer, message);
    }
    bool Number(const Json& j, const std::string& key, const std::string& at, float& v,
                bool required);
    bool Text(const Json& j, const std::string& key, const std::string& at, std::string& v,
              bool required);
    void CheckKeys(const Json& j, const std::string& at, std::initializer_list<const char*> keys);
    bool ReadTrack();
    bool ReadFinish();
    void ReadItem(const Json& item, size_t index);

    // A child object of a group under the root, remembering where it came from.
    Json& Add(const std::string& group, Json object, const std::string& source);
    std::string Path(const std::string& group, const std::string& name) const {
        return name_ + "/" + group + "/" + name;
    }

    void Gates(const Json& item, const std::string& at, float distance);
    void Pickup(const Json& item, const std::string& at, float distance, float side);
    void Collectable(const Json& item, const std::string& at, float distance, float side);
    void Prop(const Json& item, const std::string& at, float distance, float side);
    void Build();
    void CheckSpawners();

    struct Spawner {
        float at;
        Json values;
        std::string source;
    };

    const Json& root_;
    const std::string& file_;
    LevelExpansion& out_;
    DataErrorLog& log_;
    TrackLayout track_;
    std::string name_;
    Json ground_ = Json::object();
    float finishLength_ = kDefaultFinishLength;
    float finishWidth_ = 0;
    float enemyFinish_ = 0;
    std::vector<Vector2> finishPoints_;  // (side, ahead of the finish line)
    std::vector<Spawner> spawners_;
    std::vector<std::string> groups_{"Gates", "Pickups", "Collectables", "Props"};
    std::map<std::string, Json> children_;  // group -> array of objects
    std::map<std::string, std::vector<std::string>> sources_;
    std::map<std::string, int> counters_;  // per kind of generated name
};

bool Expander::Number(const Json& j, const std::string& key, const std::string& at, float& v,
                      bool required) {
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required) Error(at, "missing " + Quote(key));
        return false;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Error(at + PointerKey(key), "expected a number, got " + DescribeJson(*it));
        return false;
    }
    v = it->get<float>();
    return true;
}

bool Expander::Text(const Json& j, const std::string& key, const std::string& at, std::string& v,
                    bool required) {
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required) Error(at, "missing " + Quote(key));
        return false;
    }
    if (!it->is_string() || it->get<std::string>().empty()) {
        Error(at + PointerKey(key), "expected a non-empty text, got " + DescribeJson(*it));
        return false;
    }
    v = it->get<std::string>();
    return true;
}

void Expander::CheckKeys(const Json& j, const std::string& at,
                         std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            Error(at + PointerKey(it.key()), "unknown key " + Quote(it.key()));
}

bool Expander::ReadTrack() {
    const auto it = root_.find("track");
    if (it == root_.end()) {
        Error("", "missing \"track\"");
        return false;
    }
    if (!it->is_array() || it->empty()) {
        Error("/track", "expected a list of track pieces, got " + DescribeJson(*it));
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        const std::string at = "/track" + PointerIndex(i);
        float length = 0;
        if (p.is_number()) {
            length = p.get<float>();
        } else if (p.is_object() && p.contains("straight")) {
            CheckKeys(p, at, {"straight"});
            if (!Number(p, "straight", at, length, true)) {
                ok = false;
                continue;
            }
        } else if (p.is_object() && p.contains("corner")) {
            CheckKeys(p, at, {"corner"});
            const Json& turn = p["corner"];
            if (turn == "left" || turn == "right") {
                track_.AddCorner(turn == "right");
            } else {
                Error(at + "/corner", "expected \"left\" or \"right\", got " + DescribeJson(turn));
                ok = false;
            }
            continue;
        } else {
            Error(at, "expected a length, {\"straight\": length} or {\"corner\": \"left\"|\"right\"}, "
                      "got " + DescribeJson(p));
            ok = false;
            continue;
        }
        if (!(length > 0) || !std::isfinite(length)) {
            Error(at, "a straight piece needs a length above 0, got " + Format(length));
            ok = false;
            continue;
        }
        track_.AddStraight(length);
    }
    if (ok && track_.pieces().front().corner) {
        Error("/track/0", "the track must begin with a straight piece");
        ok = false;
    }
    return ok;
}

bool Expander::ReadFinish() {
    const auto it = root_.find("finish");
    if (it == root_.end()) {
        Error("", "missing \"finish\" (the finish area and its finish points)");
        return false;
    }
    if (!it->is_object()) {
        Error("/finish", "expected an object, got " + DescribeJson(*it));
        return false;
    }
    const Json& f = *it;
    CheckKeys(f, "/finish", {"length", "width", "enemyFinish", "points"});
    finishWidth_ = track_.width() + 4;
    if (Number(f, "length", "/finish", finishLength_, false) && !(finishLength_ > 0))
        Error("/finish/length", "expected a length above 0, got " + Format(finishLength_));
    if (Number(f, "width", "/finish", finishWidth_, false) && !(finishWidth_ > 0))
        Error("/finish/width", "expected a width above 0, got " + Format(finishWidth_));
    enemyFinish_ = finishLength_ - 5;
    if (Number(f, "enemyFinish", "/finish", enemyFinish_, false) &&
        !(enemyFinish_ >= 0 && enemyFinish_ <= finishLength_))
        Error("/finish/enemyFinish", "expected a distance from 0 to the finish length " +
                                         Format(finishLength_) + ", got " + Format(enemyFinish_));
    const auto points = f.find("points");
    if (points == f.end() || !points->is_array() || points->empty()) {
        Error(points == f.end() ? "/finish" : "/finish/points",
              "a level needs at least one finish point: \"points\": [[side, ahead], ...]");
        return false;
    }
    for (size_t i = 0; i < points->size(); ++i) {
        const Json& p = (*points)[i];
        const std::string at = "/finish/points" + PointerIndex(i);
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            Error(at, "expected [side, ahead], got " + DescribeJson(p));
            continue;
        }
        const Vector2 v{p[0].get<float>(), p[1].get<float>()};
        if (std::abs(v.x) > finishWidth_ * 0.5f || !(v.y > 0) || v.y > finishLength_)
            Error(at, "the point " + p.dump() + " lies outside the finish area (side within ±" +
                          Format(finishWidth_ * 0.5f) + ", ahead in (0, " +
                          Format(finishLength_) + "])");
        finishPoints_.push_back(v);
    }
    return true;
}

Json& Expander::Add(const std::string& group, Json object, const std::string& source) {
    Json& list = children_[group];
    if (!list.is_array()) list = Json::array();
    list.push_back(std::move(object));
    sources_[group].push_back(source);
    return list.back();
}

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
    if (kind == "Divide" && value == 0) {
        why = "the gate " + Quote(name) + " would divide the crowd by zero";
        return false;
    }
    return true;
}

void Expander::Gates(const Json& item, const std::string& at, float distance) {
    CheckKeys(item, at, {"kind", "at", "gates"});
    const auto list = item.find("gates");
    if (list == item.end() || !list->is_array() || list->empty() ||
        list->size() > static_cast<size_t>(kMaxGates)) {
        Error(list == item.end() ? at : at + "/gates",
              "a gate group needs a list of 1 to " + std::to_string(kMaxGates) + " gate names");
        return;
    }
    const std::string groupName = "GateGroup_" + std::to_string(counters_["Gates"]++);
    const TrackPose pose = track_.At(distance);
    Json group = {{"name", groupName}, {"position", Vec(pose.position)}, {"rotation", Yaw(pose.yaw)}};
    Json doors = Json::array();
    Json gates = Json::array();
    std::set<std::string> seen;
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
        if (!seen.insert(name).second) {
            Error(gat, "two gates named " + Quote(name) + " in one group");
            continue;
        }
        const bool grows = (kind == "Multiply" && value > 1) || (kind == "Add" && value > 0);
        const bool shrinks = kind == "Divide" ? value > 1 : kind == "Multiply" && value < 1;
        const char* sign = kind == "Multiply" ? "\u00D7" : kind == "Divide" ? "\u00F7" : "+";
        const char* color = grows ? kGrowColor : shrinks ? kShrinkColor : kNeutralColor;
        const float x = -track_.width() * 0.5f + span * (static_cast<float>(i) + 0.5f);
        gates.push_back({{"name", name},
                         {"template", "Gate"},
                         {"position", Vec({x, 0, 0})},
                         {"scale", Vec({span - kGateGap, 1, 1})},
                         {"components",
                          {{"MeshRenderer", {{"color", color}}},
                           {"TextMesh", {{"text", sign + std::to_string(value)}}}}}});
        doors.push_back(Path("Gates", groupName) + "/" + name);
    }
    group["components"] = {{"DoorSystem", {{"doors", doors}}}};
    group["children"] = std::move(gates);
    Add("Gates", std::move(group), at);
}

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
    Add("Pickups",
        {{"name", gun},
         {"template", "GunPickup_" + std::to_string(slot)},
         {"position", Vec(pose.position + Vector3(0, kPickupHeight, 0))},
         {"rotation", Yaw(pose.yaw)}},
        at);
}

void Expander::Collectable(const Json& item, const std::string& at, float distance, float side) {
    CheckKeys(item, at, {"kind", "at", "side", "zombie"});
    std::string zombie = "ZombieNormal";
    Text(item, "zombie", at, zombie, false);
    const TrackPose pose = track_.At(distance, side);
    Add("Collectables",
        {{"name", "Collectable_" + std::to_string(counters_["Collectables"]++)},
         {"template", "Collectable"},
         {"position", Vec(pose.position)},
         {"rotation", Yaw(pose.yaw + 180)},
         {"components", {{"CollectableCharacter", {{"enemyPrefab", {{"template", zombie}}}}}}}},
        at);
}

void Expander::Prop(const Json& item, const std::string& at, float distance, float side) {
    CheckKeys(item, at, {"kind", "at", "side", "template", "yaw", "set"});
    std::string name;
    if (!Text(item, "template", at, name, true)) return;
    float yaw = 0;
    Number(item, "yaw", at, yaw, false);
    const TrackPose pose = track_.At(distance, side);
    Json object = {{"name", name + "_" + std::to_string(counters_[name]++)},
                   {"template", name},
                   {"position", Vec(pose.position)},
                   {"rotation", Yaw(pose.yaw + yaw)}};
    if (const auto set = item.find("set"); set != item.end()) {
        if (!set->is_object())
            Error(at + "/set", "expected {\"Component\": {\"field\": value}}, got " +
                                   DescribeJson(*set));
        else
            object["components"] = *set;
    }
    Add("Props", std::move(object), at);
}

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
    if (Number(item, "side", at, side, false)) {
        const float half = track_.width() * 0.5f * (kind == "prop" ? 2.0f : 1.0f);
        if (std::abs(side) > half) {
            Error(at + "/side", "the side offset " + Format(side) + " lies off the track (within ±" +
                                    Format(half) + ")");
            return;
        }
    }
    if (kind == "gates") {
        Gates(item, at, distance);
    } else if (kind == "pickup") {
        Pickup(item, at, distance, side);
    } else if (kind == "collectable") {
        Collectable(item, at, distance, side);
    } else if (kind == "prop") {
        Prop(item, at, distance, side);
    } else if (spawner) {
        CheckKeys(item, at, {"kind", "at", "values"});
        Json values = Json::object();
        if (const auto v = item.find("values"); v != item.end()) {
            if (v->is_object())
                values = *v;
            else
                Error(at + "/values", "expected {\"field\": value}, got " + DescribeJson(*v));
        }
        spawners_.push_back({distance, std::move(values), at});
    } else {
        Error(at + "/kind", "unknown kind " + Quote(kind) +
                                " (gates, pickup, collectable, spawner or prop)");
    }
}

void Expander::CheckSpawners() {
    // Spawner i is shown when the crowd enters corner i-1 (spawner 0 at the start) and then
    // advances straight towards the crowd at the crowd's own speed. Its zombies must come from
    // ahead of the crowd for the whole stretch: spawner i stands on the next stretch and may not
    // reach corner i before the crowd does, and the last one may not meet the crowd before the
    // finish line. One that passes the crowd releases zombies behind it, running away for ever.
    std::vector<const TrackLayout::Piece*> corners;
    for (const TrackLayout::Piece& p : track_.pieces())
        if (p.corner) corners.push_back(&p);
    std::vector<const Spawner*> order;
    for (const Spawner& s : spawners_) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(),
                     [](const Spawner* a, const Spawner* b) { return a->at < b->at; });
    for (size_t i = 0; i < order.size(); ++i) {
        const Spawner& s = *order[i];
        for (const TrackLayout::Piece* c : corners)
            if (s.at > c->start && s.at < c->start + c->length)
                Error(s.source + "/at", "the spawner at " + Format(s.at) +
                                            " stands inside a corner; spawners advance in a "
                                            "straight line, so put it on a straight piece");
        if (i > corners.size()) {
            Error(s.source, "more spawners than stretches of track (" +
                                std::to_string(corners.size() + 1) +
                                "): one takes over at each corner");
            continue;
        }
        const float shown = i == 0 ? 0 : corners[i - 1]->start;
        const bool last = i == corners.size();
        float needed = 0;
        std::string why;
        if (last) {
            needed = 2 * track_.length() - shown;
            why = "to meet the crowd no sooner than the finish line at " + Format(track_.length());
        } else {
            const TrackLayout::Piece& c = *corners[i];
            needed = c.start + c.length + (c.start - shown);
            why = "to stay past corner " + std::to_string(i) + " until the crowd reaches it";
        }
        if (s.at < needed)
            Error(s.source + "/at", "spawner " + std::to_string(i) + " (in take-over order) stands at " +
                                        Format(s.at) + " but must stand at " + Format(needed) +
                                        " or further " + why);
        else if (i + 1 < corners.size() && s.at >= corners[i + 1]->start)
            Error(s.source + "/at", "spawner " + std::to_string(i) + " stands past corner " +
                                        std::to_string(i + 1) +
                                        "; it must stand on the stretch right after corner " +
                                        std::to_string(i));
    }
}

void Expander::Build() {
    Json children = Json::array();
    Json refs = {{"enemySpawners", Json::array()},
                 {"finishTs", Json::array()},
                 {"levelGrounds", Json::array()},
                 {"enemyFinishT", name_ + "/EnemyFinishPoint"},
                 {"path", name_ + "/Path"}};
    auto origin = [&](size_t child, size_t grandchild, const std::string& suffix,
                      const std::string& source) {
        std::string p = "/children" + PointerIndex(child);
        if (grandchild != static_cast<size_t>(-1)) p += "/children" + PointerIndex(grandchild);
        out_.origins.emplace_back(p + suffix, source);
    };

    // The path the crowd follows.
    Json points = Json::array();
    for (const Vector3& p : track_.CentreLine(kPathSpacing, kPathBeyond)) points.push_back(Vec(p));
    children.push_back({{"name", "Path"}, {"components", {{"PathCreator", {{"points", points}}}}}});
    origin(0, -1, "", "/track");

    // Ground: a tile per straight, a square per corner, the finish area.
    Json grounds = Json::array();
    Json corners = Json::array();
    auto tile = [&](const std::string& name, const Vector3& centre, float yaw, const Vector3& size) {
        Json t = {{"name", name},
                  {"template", "Ground"},
                  {"position", Vec(centre + Vector3(0, -0.5f, 0))},
                  {"rotation", Yaw(yaw)},
                  {"scale", Vec(size)}};
        if (!ground_.empty()) t["components"] = {{"MeshRenderer", ground_}};
        refs["levelGrounds"].push_back(name_ + "/Grounds/" + name);
        grounds.push_back(std::move(t));
    };
    const float w = track_.width();
    int tiles = 0, turns = 0;
    for (const TrackLayout::Piece& p : track_.pieces()) {
        const Vector3 fwd = TrackLayout::Forward(p.from.yaw);
        if (!p.corner) {
            tile("Ground_" + std::to_string(tiles++), p.from.position + fwd * (p.length * 0.5f),
                 p.from.yaw, {w, 1, p.length});
            continue;
        }
        const Vector3 square = p.from.position + fwd * track_.radius();
        tile("Ground_" + std::to_string(tiles++), square, p.from.yaw, {w, 1, w});
        // Zombies coming the other way turn back along the stretch before the corner.
        corners.push_back(
            {{"name", "Corner_" + std::to_string(turns++)},
             {"template", "Corner"},
             {"position", Vec(square)},
             {"scale", Vec({w, 1, w})},
             {"children",
              Json::array({{{"name", "Direction"},
                            {"position", Vec((p.from.position - square) / w)},
                            {"rotation", Yaw(p.from.yaw + 180)}}})}});
    }
    const TrackPose end = track_.End();
    const Vector3 fwd = TrackLayout::Forward(end.yaw);
    const Vector3 right = TrackLayout::Right(end.yaw);
    tile("Ground_Finish", end.position + fwd * (finishLength_ * 0.5f), end.yaw,
         {finishWidth_, 1, finishLength_});
    children.push_back({{"name", "Grounds"}, {"children", std::move(grounds)}});
    origin(1, -1, "", "/track");
    children.push_back({{"name", "Corners"}, {"children", std::move(corners)}});
    origin(2, -1, "", "/track");

    // Items, grouped by kind.
    for (const std::string& group : groups_) {
        const size_t index = children.size();
        Json list = children_.count(group) ? children_[group] : Json::array();
        for (size_t i = 0; i < sources_[group].size(); ++i) {
            const std::string& src = sources_[group][i];
            // Component values given by the item come from its "set".
            if (group == "Props") origin(index, i, "/components", src + "/set");
            origin(index, i, "", src);
        }
        children.push_back({{"name", group}, {"children", std::move(list)}});
    }

    // The finish: the line, the members' points, the zombies' gathering point.
    children.push_back({{"name", "FinishLine"},
                        {"template", "FinishLine"},
                        {"position", Vec(end.position)},
                        {"rotation", Yaw(end.yaw)},
                        {"scale", Vec({finishWidth_, 1, 1})}});
    origin(children.size() - 1, -1, "", "/finish");
    Json points2 = Json::array();
    for (size_t i = 0; i < finishPoints_.size(); ++i) {
        const std::string name = "FinishPoint_" + std::to_string(i);
        const Vector3 p = end.position + right * finishPoints_[i].x + fwd * finishPoints_[i].y;
        points2.push_back({{"name", name}, {"position", Vec(p)}, {"rotation", Yaw(end.yaw)}});
        refs["finishTs"].push_back(name_ + "/FinishPoints/" + name);
    }
    children.push_back({{"name", "FinishPoints"}, {"children", std::move(points2)}});
    children.push_back({{"name", "EnemyFinishPoint"},
                        {"template", "EnemyFinish"},
                        {"position", Vec(end.position + fwd * enemyFinish_)},
                        {"rotation", Yaw(end.yaw)},
                        {"scale", Vec({finishWidth_, 1, 1})}});
    origin(children.size() - 1, -1, "", "/finish");

    // Spawners in the order they take over: by distance along the track, each facing the crowd.
    std::stable_sort(spawners_.begin(), spawners_.end(),
                     [](const Spawner& a, const Spawner& b) { return a.at < b.at; });
    Json spawners = Json::array();
    const size_t spawnerIndex = children.size();
    for (size_t i = 0; i < spawners_.size(); ++i) {
        const Spawner& s = spawners_[i];
        const std::string name = "EnemySpawner_" + std::to_string(i);
        const TrackPose pose = track_.At(s.at);
        Json o = {{"name", name},
                  {"template", "EnemySpawner"},
                  {"position", Vec(pose.position)},
                  {"rotation", Yaw(pose.yaw + 180)}};
        // Later spawners wait hidden until their corner shows them.
        if (i > 0) o["active"] = false;
        if (!s.values.empty()) o["components"] = {{"EnemySpawner", s.values}};
        spawners.push_back(std::move(o));
        refs["enemySpawners"].push_back(name_ + "/EnemySpawners/" + name);
        origin(spawnerIndex, i, "/components/EnemySpawner", s.source + "/values");
        origin(spawnerIndex, i, "", s.source);
    }
    children.push_back({{"name", "EnemySpawners"}, {"children", std::move(spawners)}});

    out_.object = {{"name", name_},
                   {"components", {{"LevelController", std::move(refs)}}},
                   {"children", std::move(children)}};
}

bool Expander::Run() {
    bool ok = true;
    if (!root_.is_object()) {
        Error("", "expected a level object, got " + DescribeJson(root_));
        return false;
    }
    CheckKeys(root_, "", {"level", "width", "track", "finish", "ground", "items"});
    if (!Text(root_, "level", "", name_, true)) ok = false;
    if (name_.find('/') != std::string::npos) {
        Error("/level", "a level name cannot contain '/'");
        ok = false;
    }
    float width = kDefaultWidth;
    if (Number(root_, "width", "", width, false) && !(width > 0)) {
        Error("/width", "expected a width above 0, got " + Format(width));
        ok = false;
    }
    track_ = TrackLayout(width > 0 ? width : kDefaultWidth);
    if (const auto g = root_.find("ground"); g != root_.end()) {
        if (g->is_object())
            ground_ = *g;
        else
            Error("/ground", "expected {\"texture\": ..., \"color\": ...}, got " + DescribeJson(*g));
    }
    if (!ReadTrack()) ok = false;
    if (!ReadFinish()) ok = false;
    if (!ok) return false;

    const auto items = root_.find("items");
    if (items != root_.end() && !items->is_array()) {
        Error("/items", "expected a list of items, got " + DescribeJson(*items));
        return false;
    }
    if (items != root_.end())
        for (size_t i = 0; i < items->size() && !log_.full(); ++i) ReadItem((*items)[i], i);
    CheckSpawners();
    if (spawners_.empty())
        Error(items == root_.end() ? "" : "/items",
              "a level needs at least one item of kind \"spawner\" (the zombies' waves)");
    Build();
    return true;
}

}  // namespace

std::string LevelExpansion::SourcePointer(const std::string& generated) const {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& o : origins) {
        const std::string& p = o.first;
        if (generated.compare(0, p.size(), p) != 0) continue;
        if (generated.size() > p.size() && generated[p.size()] != '/') continue;
        if (!best || p.size() > best->first.size()) best = &o;
    }
    if (!best) return "";
    std::string rest = generated.substr(best->first.size());
    // Inside a spawner's or prop's own values the rest names the value; elsewhere it names a
    // part the builder made, which the item's pointer covers.
    const bool values = best->second.ends_with("/values") || best->second.ends_with("/set");
    return values ? best->second + rest : best->second;
}

bool IsLevelFile(const Json& root) { return root.is_object() && root.contains("level"); }

bool ParseKindName(const std::string& name, std::string& kind, int& value) {
    const size_t under = name.find('_');
    if (under == std::string::npos || under == 0) return false;
    const size_t end = name.find('_', under + 1);
    const std::string digits =
        name.substr(under + 1, end == std::string::npos ? std::string::npos : end - under - 1);
    if (digits.empty() || digits.size() > 9) return false;
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    kind = name.substr(0, under);
    return true;
}

bool ExpandLevel(const Json& root, const std::string& file, LevelExpansion& out,
                 DataErrorLog& log) {
    DataErrors mine;
    DataErrorLog local(mine);
    Expander e(root, file, out, local);
    out.object = Json();
    e.Run();
    for (DataError& err : mine) log.Add(err.file, err.pointer, err.message);
    return mine.empty();
}

}  // namespace hl
