/*
 * Expands one compact level from JSON into an object tree, and records which place in the level
 * file each part came from. Run drives it in a fixed order: level fields, track, finish, items,
 * each kind's Finish, the hooks, then Build. The readers fill the members, the kinds add objects
 * and component values through the context's methods, and Build turns what has gathered into JSON.
 * Object names are formed both in Build and in the path methods, so the two must change together.
 * Run appends to its members, so an Expander serves a single call.
 */
#include "platform/data/LevelExpander.h"

#include <algorithm>
#include <cmath>

#include "platform/data/LevelJson.h"

namespace hl::level {

namespace {

std::string Fmt(float v) {
    return FormatLevelNumber(v);
}

// Name and position are written in any case; the other fields appear only when they differ from
// their defaults, so an object without a yaw or scale leaves that field out. Children go through
// the same function, to any depth.
Json ObjectJson(const LevelObject& o) {
    Json j = {{"name", o.name}};
    if (!o.templateName.empty()) j["template"] = o.templateName;
    j["position"] = Vec(o.position);
    if (o.yaw) j["rotation"] = Yaw(*o.yaw);
    if (o.scale) j["scale"] = Vec(*o.scale);
    if (!o.active) j["active"] = false;
    if (!o.components.empty()) {
        Json components = Json::object();
        for (const auto& [name, fields] : o.components)
            components[name] = LevelValueAccess::JsonOf(fields);
        j["components"] = std::move(components);
    }
    if (!o.children.empty()) {
        Json children = Json::array();
        for (const LevelObject& c : o.children) children.push_back(ObjectJson(c));
        j["children"] = std::move(children);
    }
    return j;
}

}  // namespace

Json Vec(const Vector3& v) {
    // Three decimals keep float noise out of the tree: 1.23456 becomes 1.235.
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

Json Yaw(float yaw) {
    // fmod keeps the sign of its input, hence the added turn below: 450 gives 90, while -90 stays
    // -90 and becomes 270.
    float y = std::fmod(yaw, 360.0f);
    if (y < 0) y += 360;
    return Json::array({0, std::round(y * 1000.0f) / 1000.0f, 0});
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
    // A faulty piece clears ok but does not end the loop, so one run reports the faults of all
    // pieces.
    bool ok = true;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        const LevelItem piece(&p, "/track" + PointerIndex(i), *this);
        float length = 0;
        // A bare number is the short form of a straight piece: 40 means the same as {"straight":
        // 40}.
        if (p.is_number()) {
            length = p.get<float>();
        } else if (p.is_object() && p.contains("straight")) {
            piece.CheckKeys({"straight"});
            // Number has already reported the fault when it returns false.
            if (!piece.Number("straight", length, true)) {
                ok = false;
                continue;
            }
        } else if (p.is_object() && p.contains("corner")) {
            piece.CheckKeys({"corner"});
            const Json& turn = p["corner"];
            if (turn == "left" || turn == "right") {
                track_.AddCorner(turn == "right");
            } else {
                Error(piece.at() + "/corner",
                      "expected \"left\" or \"right\", got " + DescribeJson(turn));
                ok = false;
            }
            continue;
        } else {
            piece.Error(
                "expected a length, {\"straight\": length} or {\"corner\": \"left\"|\"right\"}, "
                "got " +
                DescribeJson(p));
            ok = false;
            continue;
        }
        // Far beyond any level; a longer straight is a typo and would build millions of points.
        constexpr float kMaxStraight = 10000;
        // The negated comparisons also turn away NaN, and the upper one an infinite length from a
        // number past the float range.
        if (!(length > 0) || !(length <= kMaxStraight)) {
            piece.Error("a straight piece needs a length above 0 and at most 10000, got " +
                        Fmt(length));
            ok = false;
            continue;
        }
        track_.AddStraight(length);
    }
    // Only with ok set does the first piece in track_ stand for /track/0; after a rejected piece
    // it could be a later one. The list was not empty, so front() has a piece to return.
    if (ok && track_.pieces().front().corner) {
        Error("/track/0", "the track must begin with a straight piece");
        ok = false;
    }
    return ok;
}

// Returns false only when the finish is missing, is no object or has no list of points. Other
// faults are reported and reading goes on, so that later ones show up in the same run.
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
    const LevelItem finish(&f, "/finish", *this);
    std::vector<std::string_view> keys{"length", "width", "points"};
    for (const LevelFinishMark& m : kinds_.finishMarks()) keys.push_back(m.key);
    finish.CheckKeys(keys);
    // The default reaches 2 units past the track on either side: a track 10 wide gets a finish 14
    // wide. Number leaves it alone when the key is absent.
    finishWidth_ = track_.width() + 4;
    if (finish.Number("length", finishLength_, false) && !(finishLength_ > 0))
        Error("/finish/length", "expected a length above 0, got " + Fmt(finishLength_));
    if (finish.Number("width", finishWidth_, false) && !(finishWidth_ > 0))
        Error("/finish/width", "expected a width above 0, got " + Fmt(finishWidth_));
    for (const LevelFinishMark& m : kinds_.finishMarks()) {
        // One entry per registered mark, in registry order, because Build pairs the two lists by
        // index. The default counts back from the finish length, so the length must be read first:
        // 25 with a beforeEnd of 5 gives 20. The reference holds only until the next emplace_back,
        // which may move the vector.
        float& d = markDistances_.emplace_back(finishLength_ - m.beforeEnd);
        if (finish.Number(m.key, d, false) && !(d >= 0 && d <= finishLength_))
            finish.Child(m.key).Error("expected a distance from 0 to the finish length " +
                                      Fmt(finishLength_) + ", got " + Fmt(d));
    }
    const auto points = f.find("points");
    if (points == f.end() || !points->is_array() || points->empty()) {
        // A missing list has no place of its own in the file, so the fault is put on the finish
        // object.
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
        // Both side edges and the far edge belong to the area, the finish line itself does not.
        // With a width of 14 and a length of 25, [7, 25] passes and [0, 0] is reported. A point
        // outside is still kept, whereas a malformed one above is skipped.
        if (std::abs(v.x) > finishWidth_ * 0.5f || !(v.y > 0) || v.y > finishLength_)
            Error(at, "the point " + p.dump() + " lies outside the finish area (side within ±" +
                          Fmt(finishWidth_ * 0.5f) + ", ahead in (0, " + Fmt(finishLength_) + "])");
        finishPoints_.push_back(v);
    }
    return true;
}

std::string Expander::KindList() const {
    std::string list;
    for (const LevelKindInfo& k : kinds_.kinds()) list += (list.empty() ? "" : ", ") + k.name;
    return list.empty() ? "no item kinds are registered" : list;
}

// Checks one item and hands it to its kind. Most faults end the item at once; a side of the wrong
// type is reported by Number, leaves 0 and lets the item go on.
void Expander::ReadItem(const Json& json, size_t index) {
    const LevelItem item(&json, "/items" + PointerIndex(index), *this);
    if (!json.is_object()) {
        item.Error("expected an item object, got " + DescribeJson(json));
        return;
    }
    std::string kind;
    if (!item.Text("kind", kind, true)) return;
    const LevelKindInfo* info = kinds_.FindKind(kind);
    float distance = 0, side = 0;
    if (!item.Number("at", distance, true)) return;
    // A kind may allow items some way past the end of the track. An unknown kind gets no such
    // allowance, and is itself reported only after the distance and side have passed.
    const float limit = track_.length() + (info ? info->beyondEnd : 0.0f);
    if (distance < 0 || distance > limit) {
        item.Child("at").Error("the distance " + Fmt(distance) + " lies off the track (0 to " +
                               Fmt(limit) + ")");
        return;
    }
    if (item.Number("side", side, false)) {
        // Items stay within half the width of the centre line, or three times that for kinds that
        // stand beside the track: ±5 or ±15 on a track 10 wide.
        const float half = track_.width() * 0.5f * (info && info->besideTrack ? 3.0f : 1.0f);
        if (std::abs(side) > half) {
            item.Child("side").Error("the side offset " + Fmt(side) +
                                     " lies off the track (within ±" + Fmt(half) + ")");
            return;
        }
    }
    if (!info) {
        item.Child("kind").Error("unknown kind " + Quote(kind) + " (" + KindList() + ")");
        return;
    }
    // info points into the registry's list, so the difference is the kind's index there. Run fills
    // kindsInUse_ in the same order, which makes the index fit both.
    const size_t k = static_cast<size_t>(info - kinds_.kinds().data());
    kindsInUse_[k]->Place(item, distance, side, *this);
}

void Expander::Add(const std::string& group, LevelObject object, const std::string& source) {
    // A group the registry does not know is noted once, at its first use, so that GroupOrder can
    // still give it a place in the tree.
    const bool registered =
        std::any_of(kinds_.groups().begin(), kinds_.groups().end(),
                    [&](const LevelKindRegistry::Group& g) { return g.name == group; });
    if (!registered &&
        std::find(otherGroups_.begin(), otherGroups_.end(), group) == otherGroups_.end())
        otherGroups_.push_back(group);
    groups_[group].push_back({std::move(object), source});
}

void Expander::AddPartValues(const std::string& group, const std::string& object,
                             const std::string& part, const std::string& component,
                             const LevelValue& fields, const std::string& source, bool keepRest) {
    // Taken before the push, when the size equals the index the new entry will get.
    const size_t index = out_.childValues.size();
    out_.childValues.push_back(
        {group + "/" + object + "/" + part, {{component, LevelValueAccess::JsonOf(fields)}}});
    // The component's own pointer is entered ahead of the wider one for the whole entry. Only the
    // first can carry the rest of a fault's pointer over to the source.
    out_.origins.push_back(
        {LevelExpansion::ChildPointer(index) + PointerKey(component), source, keepRest});
    out_.origins.push_back({LevelExpansion::ChildPointer(index), source, false});
}

std::vector<std::string> Expander::GroupPaths(const std::string& group) const {
    std::vector<std::string> paths;
    // A lookup by find leaves the map unchanged; a group nothing was added to gives an empty list.
    if (const auto it = groups_.find(group); it != groups_.end())
        for (const Placed& p : it->second) paths.push_back(PathOf(group, p.object.name));
    return paths;
}

std::vector<std::string> Expander::GroundPaths() const {
    std::vector<std::string> paths;
    // Build lays one tile per piece, straight or corner, and numbers them in this same order.
    for (size_t i = 0; i < track_.pieces().size(); ++i)
        paths.push_back(name_ + "/Grounds/Ground_" + std::to_string(i));
    paths.push_back(name_ + "/Grounds/Ground_Finish");
    return paths;
}

std::vector<std::string> Expander::FinishPointPaths() const {
    std::vector<std::string> paths;
    // Numbers count the points that were kept: if the second of three was malformed, the third is
    // FinishPoint_1.
    for (size_t i = 0; i < finishPoints_.size(); ++i)
        paths.push_back(name_ + "/FinishPoints/FinishPoint_" + std::to_string(i));
    return paths;
}

void Expander::SetRootComponent(const std::string& component, const LevelValue& fields) {
    // A later call for the same component replaces the earlier fields as a whole.
    rootComponents_[component] = LevelValueAccess::JsonOf(fields);
}

std::vector<std::string> Expander::GroupOrder(bool afterFinish) const {
    std::vector<std::string> order;
    for (const LevelKindRegistry::Group& g : kinds_.groups())
        if (g.afterFinish == afterFinish) order.push_back(g.name);
    // Unregistered groups have no afterFinish setting, so they go with the groups before the
    // finish.
    if (!afterFinish) order.insert(order.end(), otherGroups_.begin(), otherGroups_.end());
    return order;
}

// Assembles the root's children in order and notes origins by their index in that list. An
// origin's index must therefore match the position at which its child is pushed.
void Expander::Build() {
    Json children = Json::array();
    auto origin = [&](size_t child, size_t grandchild, const std::string& suffix,
                      const std::string& source, bool keepRest = false) {
        std::string p = "/children" + PointerIndex(child);
        // A grandchild of -1, converted to the largest size_t, means the child itself.
        if (grandchild != static_cast<size_t>(-1)) p += "/children" + PointerIndex(grandchild);
        out_.origins.push_back({p + suffix, source, keepRest});
    };
    auto groups = [&](bool afterFinish) {
        for (const std::string& group : GroupOrder(afterFinish)) {
            // The index this group will have once it is pushed below. A registered group without
            // items still becomes a child, with an empty list.
            const size_t index = children.size();
            Json list = Json::array();
            const auto it = groups_.find(group);
            for (size_t i = 0; it != groups_.end() && i < it->second.size(); ++i) {
                const Placed& p = it->second[i];
                // Component values with a source of their own are entered before the item as a
                // whole. An empty component name stands for the entire components object.
                for (const auto& [component, source] : p.object.valueSources)
                    origin(index, i,
                           "/components" + (component.empty() ? "" : PointerKey(component)), source,
                           true);
                origin(index, i, "", p.source);
                list.push_back(ObjectJson(p.object));
            }
            children.push_back({{"name", group}, {"children", std::move(list)}});
        }
    };

    // The path along the centre line.
    Json points = Json::array();
    for (const Vector3& p : track_.CentreLine(kPathSpacing, kPathBeyond)) points.push_back(Vec(p));
    children.push_back({{"name", "Path"}, {"components", {{"PathCreator", {{"points", points}}}}}});
    // The fixed indices 0, 1 and 2 here and below hold only while Path, Grounds and Corners are
    // pushed first, in that order.
    origin(0, -1, "", "/track");

    // Ground: a tile per straight, a square per corner, the finish area.
    Json grounds = Json::array();
    Json corners = Json::array();
    // The tile is lowered by 0.5, half of the height scale of 1 that each call passes.
    auto tile = [&](const std::string& name, const Vector3& centre, float yaw,
                    const Vector3& size) {
        Json t = {{"name", name},
                  {"template", "Ground"},
                  {"position", Vec(centre + Vector3(0, -0.5f, 0))},
                  {"rotation", Yaw(yaw)},
                  {"scale", Vec(size)}};
        if (!ground_.empty()) t["components"] = {{"MeshRenderer", ground_}};
        grounds.push_back(std::move(t));
    };
    const float w = track_.width();
    int tiles = 0, turns = 0;
    for (const TrackLayout::Piece& p : track_.pieces()) {
        const Vector3 fwd = TrackLayout::Forward(p.from.yaw);
        if (!p.corner) {
            // A piece's pose is its start, so the centre lies half the length ahead: 20 units for
            // a straight of 40.
            tile("Ground_" + std::to_string(tiles++), p.from.position + fwd * (p.length * 0.5f),
                 p.from.yaw, {w, 1, p.length});
            continue;
        }
        // The corner square is centred one radius ahead of where the piece begins. Its Direction
        // child is placed relative to the square, whose scale is w, so the offset is divided by w.
        const Vector3 square = p.from.position + fwd * track_.radius();
        tile("Ground_" + std::to_string(tiles++), square, p.from.yaw, {w, 1, w});
        // Whatever comes the other way turns back along the stretch before the corner.
        corners.push_back(
            {{"name", "Corner_" + std::to_string(turns++)},
             {"template", "Corner"},
             {"position", Vec(square)},
             {"scale", Vec({w, 1, w})},
             {"children", Json::array({{{"name", "Direction"},
                                        {"position", Vec((p.from.position - square) / w)},
                                        {"rotation", Yaw(p.from.yaw + 180)}}})}});
    }
    // The end of the track is where the finish begins; finish distances are measured forward from
    // here.
    const TrackPose end = track_.End();
    const Vector3 fwd = TrackLayout::Forward(end.yaw);
    const Vector3 right = TrackLayout::Right(end.yaw);
    tile("Ground_Finish", end.position + fwd * (finishLength_ * 0.5f), end.yaw,
         {finishWidth_, 1, finishLength_});
    children.push_back({{"name", "Grounds"}, {"children", std::move(grounds)}});
    origin(1, -1, "", "/track");
    children.push_back({{"name", "Corners"}, {"children", std::move(corners)}});
    origin(2, -1, "", "/track");

    groups(false);

    // The finish: the line, the members' points, the marks across the area.
    children.push_back({{"name", "FinishLine"},
                        {"template", "FinishLine"},
                        {"position", Vec(end.position)},
                        {"rotation", Yaw(end.yaw)},
                        {"scale", Vec({finishWidth_, 1, 1})}});
    origin(children.size() - 1, -1, "", "/finish");
    Json finishPoints = Json::array();
    for (size_t i = 0; i < finishPoints_.size(); ++i) {
        // From (side, ahead) to a position in the level: [-2, 5] lies 2 units left of the end pose
        // and 5 beyond the line.
        const Vector3 p = end.position + right * finishPoints_[i].x + fwd * finishPoints_[i].y;
        finishPoints.push_back({{"name", "FinishPoint_" + std::to_string(i)},
                                {"position", Vec(p)},
                                {"rotation", Yaw(end.yaw)}});
    }
    children.push_back({{"name", "FinishPoints"}, {"children", std::move(finishPoints)}});
    for (size_t i = 0; i < kinds_.finishMarks().size(); ++i) {
        const LevelFinishMark& m = kinds_.finishMarks()[i];
        children.push_back({{"name", m.object},
                            {"template", m.templateName},
                            {"position", Vec(end.position + fwd * markDistances_[i])},
                            {"rotation", Yaw(end.yaw)},
                            {"scale", Vec({finishWidth_, 1, 1})}});
        origin(children.size() - 1, -1, "", "/finish");
    }

    groups(true);

    out_.object = {{"name", name_}};
    if (!rootComponents_.empty()) out_.object["components"] = rootComponents_;
    out_.object["children"] = std::move(children);
}

// True means that the tree was built, not that no fault was logged: a bad item or finish mark is
// reported without stopping the expansion.
bool Expander::Run() {
    bool ok = true;
    if (!root_.is_object()) {
        Error("", "expected a level object, got " + DescribeJson(root_));
        return false;
    }
    const LevelItem root(&root_, "", *this);
    root.CheckKeys({"level", "width", "track", "finish", "ground", "items"});
    if (!root.Text("level", name_, true)) ok = false;
    // Object paths join names with '/', so a slash in the level name would read as another step.
    if (name_.find('/') != std::string::npos) {
        Error("/level", "a level name cannot contain '/'");
        ok = false;
    }
    float width = kDefaultWidth;
    // Read into a separate variable so that a faulty width leaves the default in place, and the
    // track and finish can still be checked against it.
    if (float read = 0; root.Number("width", read, false)) {
        // Checked as written: past the float range it would read as infinite.
        const LevelItem given = root.Child("width");
        if (given.NumberValue() >= kMinWidth && given.NumberValue() <= kMaxWidth) {
            width = read;
        } else {
            Error("/width", "expected a width from " + Fmt(kMinWidth) + " to " + Fmt(kMaxWidth) +
                                ", got " + given.Describe());
            ok = false;
        }
    }
    // Must come before ReadTrack, which adds pieces to this layout, and ReadFinish, which takes
    // its default width from it.
    track_ = TrackLayout(width);
    if (const auto g = root_.find("ground"); g != root_.end()) {
        if (g->is_object())
            ground_ = *g;
        else
            Error("/ground",
                  "expected {\"texture\": ..., \"color\": ...}, got " + DescribeJson(*g));
    }
    // Both readers run even if the first fails, so their faults come out together. Items wait for
    // both, since their limits depend on the track's length.
    if (!ReadTrack()) ok = false;
    if (!ReadFinish()) ok = false;
    if (!ok) return false;

    const auto items = root_.find("items");
    if (items != root_.end() && !items->is_array()) {
        Error("/items", "expected a list of items, got " + DescribeJson(*items));
        return false;
    }
    if (items != root_.end()) itemsPointer_ = "/items";
    // Each registered kind is made even when the level has no items, because Finish is called on
    // all of them.
    for (const LevelKindInfo& k : kinds_.kinds()) kindsInUse_.push_back(k.make());
    if (items != root_.end())
        for (size_t i = 0; i < items->size() && !log_.full(); ++i) ReadItem((*items)[i], i);
    // Finish runs after the last item, when a kind can see all that was placed, and the hooks
    // follow. Build comes last, since objects added after it would not reach the tree.
    for (auto& kind : kindsInUse_) kind->Finish(*this);
    for (const LevelKindRegistry::Hook& hook : kinds_.hooks()) hook.run(*this);
    Build();
    return true;
}

}  // namespace hl::level
