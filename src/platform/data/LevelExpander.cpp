#include "platform/data/LevelExpander.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hl::level {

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

bool Expander::InBounds(const FieldBounds& bounds, const Json& v, const std::string& at, double max,
                        const std::string& capWhy) {
    const bool number = v.is_number() && std::isfinite(v.get<double>());
    const double x = number ? v.get<double>() : 0;
    if (number && (!bounds.integer || std::floor(x) == x) && x >= bounds.min && x <= max)
        return true;
    Error(at, std::string("expected ") + (bounds.integer ? "a whole number" : "a number") +
                  " from " + Format(static_cast<float>(bounds.min)) + " to " +
                  Format(static_cast<float>(max)) + ", got " + DescribeJson(v) + capWhy);
    return false;
}

void Expander::CheckFieldValues(const std::string& component, const Json& fields,
                                const std::string& at) {
    if (!fields.is_object()) return;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (const FieldBounds* bounds = FindFieldBounds(component, it.key()))
            InBounds(*bounds, it.value(), at + PointerKey(it.key()), bounds->max);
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
            Error(at,
                  "expected a length, {\"straight\": length} or {\"corner\": \"left\"|\"right\"}, "
                  "got " +
                      DescribeJson(p));
            ok = false;
            continue;
        }
        // Far beyond any level; a longer straight is a typo and would build millions of points.
        constexpr float kMaxStraight = 10000;
        if (!(length > 0) || !(length <= kMaxStraight)) {
            Error(at, "a straight piece needs a length above 0 and at most 10000, got " +
                          Format(length));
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
                          Format(finishWidth_ * 0.5f) + ", ahead in (0, " + Format(finishLength_) +
                          "])");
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

void Expander::AddPartValues(const std::string& propName, const std::string& part,
                             const std::string& component, Json fields, const std::string& source,
                             bool keepRest) {
    const size_t index = out_.childValues.size();
    out_.childValues.push_back(
        {"Props/" + propName + "/" + part, {{component, std::move(fields)}}});
    out_.origins.push_back(
        {LevelExpansion::ChildPointer(index) + PointerKey(component), source, keepRest});
    out_.origins.push_back({LevelExpansion::ChildPointer(index), source, false});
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
            Error(s.source + "/at",
                  "spawner " + std::to_string(i) + " (in take-over order) stands at " +
                      Format(s.at) + " but must stand at " + Format(needed) + " or further " + why);
        else if (i + 1 < corners.size() && s.at >= corners[i + 1]->start)
            Error(s.source + "/at",
                  "spawner " + std::to_string(i) + " stands past corner " + std::to_string(i + 1) +
                      "; it must stand on the stretch right after corner " + std::to_string(i));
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
                      const std::string& source, bool keepRest = false) {
        std::string p = "/children" + PointerIndex(child);
        if (grandchild != static_cast<size_t>(-1)) p += "/children" + PointerIndex(grandchild);
        out_.origins.push_back({p + suffix, source, keepRest});
    };

    // The path the crowd follows.
    Json points = Json::array();
    for (const Vector3& p : track_.CentreLine(kPathSpacing, kPathBeyond)) points.push_back(Vec(p));
    children.push_back({{"name", "Path"}, {"components", {{"PathCreator", {{"points", points}}}}}});
    origin(0, -1, "", "/track");

    // Ground: a tile per straight, a square per corner, the finish area.
    Json grounds = Json::array();
    Json corners = Json::array();
    auto tile = [&](const std::string& name, const Vector3& centre, float yaw,
                    const Vector3& size) {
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
             {"children", Json::array({{{"name", "Direction"},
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
            if (group == "Props") origin(index, i, "/components", src + "/set", true);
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
        origin(spawnerIndex, i, "/components/EnemySpawner", s.source + "/values", true);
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
    if (Number(root_, "width", "", width, false) && !(width >= kMinWidth && width <= kMaxWidth)) {
        Error("/width", "expected a width from " + Format(kMinWidth) + " to " + Format(kMaxWidth) +
                            ", got " + DescribeJson(root_["width"]));
        width = kDefaultWidth;
        ok = false;
    }
    track_ = TrackLayout(width);
    if (const auto g = root_.find("ground"); g != root_.end()) {
        if (g->is_object())
            ground_ = *g;
        else
            Error("/ground",
                  "expected {\"texture\": ..., \"color\": ...}, got " + DescribeJson(*g));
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

}  // namespace hl::level
