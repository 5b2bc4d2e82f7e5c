// The compact level form as the engine knows it: the track, the finish, and the placing of
// registered item kinds along them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/data/LevelBuilder.h"
#include "platform/data/TrackLayout.h"
#include "support/LevelFaults.h"

namespace hl {
namespace {

// Compares axis by axis within a thousandth, so a failure names the coordinate that is off.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// With width 10 a corner turns on a radius of 5, so its quarter arc is 5 * pi / 2, about 7.854,
// and the whole run is about 85.708 long. Heading to +X, the right-hand side is -Z, which is why
// side 1 at 10 past the first corner gives z = 54 and not 56.
TEST(TrackLayout, TurnsAQuarterWithinTheTrackAndGoesOnStraight) {
    TrackLayout track(10);
    track.AddStraight(50);
    track.AddCorner(true);  // to +X
    track.AddStraight(20);
    track.AddCorner(false);  // back to +Z
    const float arc = 5 * math::kPi / 2;
    EXPECT_NEAR(track.length(), 70 + 2 * arc, 1e-3f);

    ExpectNear(track.At(30).position, {0, 0, 30});
    ExpectNear(track.At(30, 2).position, {2, 0, 30});  // side is to the right of the run
    ExpectNear(track.At(50 + arc).position, {5, 0, 55});
    EXPECT_NEAR(track.At(50 + arc).yaw, 90, 1e-3f);
    ExpectNear(track.At(50 + arc + 10, 1).position, {15, 0, 54});
    ExpectNear(track.At(track.length()).position, {30, 0, 60});
    EXPECT_NEAR(track.End().yaw, 0, 1e-3f);
    // Distances past the end are not clamped: the line runs on in its last heading, so 7 more
    // units add 7 to z.
    ExpectNear(track.At(track.length() + 7).position, {30, 0, 67});

    // The centre line never jumps and keeps half a width from the turn's inner corner.
    Vector3 last = track.At(0).position;
    // Steps of 0.5 along the line may move the point by at most 0.5, as a chord is never longer
    // than its arc. The limit leaves a little room for rounding, so a gap between pieces, or an
    // arc not measured by its length, would show up here.
    for (float d = 0.5f; d <= track.length(); d += 0.5f) {
        const Vector3 p = track.At(d).position;
        EXPECT_LT(glm::distance(p, last), 0.5001f) << "at " << d;
        last = p;
    }
    EXPECT_NEAR(glm::distance(track.At(50 + arc / 2).position, Vector3(5, 0, 50)), 5, 1e-3f);
}

// A parse failure is only an EXPECT, so the test goes on with whatever is in j and the message
// tells why.
Json Parse(const std::string& text) {
    Json j;
    std::string error;
    EXPECT_TRUE(ParseJson(text, j, error)) << error;
    return j;
}

// A kind as a game writes one: a post of a given height, with values for its components and
// for its top, and a count of the posts after the last item.
class PostKind : public LevelItemKind {
  public:
    // The position and the range limits of an item are dealt with before this call, so only the
    // height and the set values are read here. The keys the builder reads itself must be listed
    // too, or CheckKeys would report them as unknown.
    void Place(const LevelItem& item, float at, float side, LevelContext& level) override {
        item.CheckKeys({"kind", "at", "side", "height", "set"});
        float height = 0;
        // Without a usable height nothing is added. The fault is named at the item when the key is
        // missing, and at the value when it is not a number.
        if (!item.Number("height", height, true)) return;
        const TrackPose pose = level.At(at, side);
        LevelObject post;
        // The counter belongs to the level and not to the kind, so a "post" followed by a "far"
        // gives Post_0 and Post_1.
        post.name = "Post_" + std::to_string(level.NextNumber("Post"));
        post.templateName = "Post";
        post.position = pose.position;
        post.yaw = pose.yaw;
        post.scale = Vector3(1, height, 1);
        post.active = side >= 0;
        // The set is optional. Each of its entries becomes a component of the post, under the
        // component's name.
        if (const LevelItem set = item.Child("set"); set.IsObject()) {
            for (const auto& [component, fields] : set.Entries())
                post.SetComponent(component, fields.Value());
            // Ties the component values to where the level gave them, so a fault in Paint's tint
            // points at /items/0/set/Paint/tint and not just at the item.
            post.valueSources.emplace_back("", set.at());
        }
        // This has to come before the post is moved into its group, since it still reads
        // post.name. The source given is the height, so a fault in the light's value points at
        // /items/0/height.
        level.AddPartValues("Posts", post.name, "Top", "Light", LevelValue().Set("on", "yes"),
                            item.Child("height").at(), false);
        // The item's own pointer stands for whatever has no closer source, such as the scale.
        level.Add("Posts", std::move(post), item.at());
    }
    // The group's size is read once the items are placed, so two posts give Count_2.
    void Finish(LevelContext& level) override {
        LevelObject count;
        count.name = "Count_" + std::to_string(level.GroupPaths("Posts").size());
        level.Add("Late", std::move(count), level.ItemsPointer());
    }
};

LevelKindRegistry PostKinds() {
    LevelKindRegistry kinds;
    // Late is registered first but comes out last, behind the finish and its flag, because of the
    // true; Posts comes before the finish line.
    kinds.AddGroup("Late", true);
    kinds.AddGroup("Posts");
    // The last two values set where an item may lie. With width 8 a post may stand up to 12 to the
    // side, and only along the track's own length.
    kinds.AddKind({"post", [] { return std::make_unique<PostKind>(); }, 0, true});
    // The 100 lets items lie that far past the track's end: 56.283 becomes 156.283. Without the
    // flag the side stays within half the width, 4.
    kinds.AddKind({"far", [] { return std::make_unique<PostKind>(); }, 100});
    kinds.AddFinishMark({"flag", "Flag", "FlagPole", 2});
    // The hook needs the finished level, as it collects the paths of the parts and posts into one
    // component of the root object.
    kinds.AddLevelHook("Root", [](LevelContext& level) {
        LevelValue refs;
        refs.Set("path", level.CentreLinePath());
        refs.Set("grounds", LevelValue::Texts(level.GroundPaths()));
        refs.Set("points", LevelValue::Texts(level.FinishPointPaths()));
        refs.Set("flag", level.FinishMarkPath("Flag"));
        refs.Set("posts", LevelValue::Texts(level.GroupPaths("Posts")));
        level.SetRootComponent("Root", refs);
    });
    return kinds;
}

// The track is 30 + 2 * pi + 20, about 56.283 long, so the item at 150 is valid only for a kind
// with extra reach. The fault tests replace pieces of this text word for word, so its spacing and
// wording must stay in step with their tables.
const char* const kPosts = R"({
  "level": "L", "width": 8,
  "track": [30, {"corner": "left"}, 20],
  "finish": {"length": 10, "points": [[0, 4]]},
  "items": [
    {"kind": "post", "at": 10, "side": -10, "height": 3, "set": {"Paint": {"tint": 1}}},
    {"kind": "far", "at": 150, "height": 2}
  ]
})";

TEST(LevelBuilder, PlacesRegisteredKindsAlongTheTrackInTheirGroups) {
    DataErrors errors;
    DataErrorLog log(errors);
    LevelExpansion out;
    ASSERT_TRUE(ExpandLevel(Parse(kPosts), "t.json", out, log, {}, PostKinds()))
        << errors[0].ToString();
    const Json& children = out.object["children"];
    std::vector<std::string> names;
    for (const Json& c : children) names.push_back(c["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Path", "Grounds", "Corners", "Posts", "FinishLine",
                                               "FinishPoints", "Flag", "Late"}));

    // The same track as in kPosts, laid by hand to give the expected places; false is the left
    // corner.
    TrackLayout track(8);
    track.AddStraight(30);
    track.AddCorner(false);
    track.AddStraight(20);
    const Json& post = children[3]["children"][0];
    EXPECT_EQ(post["name"], "Post_0");
    EXPECT_EQ(post["template"], "Post");
    EXPECT_NEAR(post["position"][0].get<float>(), track.At(10, -10).position.x, 1e-3f);
    EXPECT_EQ(post["scale"], Json::array({1, 3, 1}));
    EXPECT_EQ(post["active"], false);  // stands left of the track
    EXPECT_EQ(post["components"]["Paint"]["tint"], 1);
    EXPECT_EQ(children[3]["children"][1]["name"], "Post_1");
    EXPECT_EQ(children[7]["children"][0]["name"], "Count_2");
    // The mark stands 2 short of the finish area's far end.
    const Vector3 flag = track.End().position + TrackLayout::Forward(track.End().yaw) * 8.0f;
    // After the left turn the run heads to -X and ends at x = -24, so 8 further on the flag stands
    // at x = -32.
    EXPECT_NEAR(children[6]["position"][0].get<float>(), flag.x, 1e-3f);
    EXPECT_EQ(children[6]["template"], "FlagPole");

    // The track's parts as references name them.
    const Json& refs = out.object["components"]["Root"];
    EXPECT_EQ(refs["path"], "L/Path");
    EXPECT_EQ(refs["grounds"], Json::array({"L/Grounds/Ground_0", "L/Grounds/Ground_1",
                                            "L/Grounds/Ground_2", "L/Grounds/Ground_Finish"}));
    EXPECT_EQ(refs["points"], Json::array({"L/FinishPoints/FinishPoint_0"}));
    EXPECT_EQ(refs["flag"], "L/Flag");
    EXPECT_EQ(refs["posts"], Json::array({"L/Posts/Post_0", "L/Posts/Post_1"}));

    // Faults found while building name the item, or the value it gave.
    EXPECT_EQ(out.SourcePointer("/children/3/children/0/components/Paint/tint"),
              "/items/0/set/Paint/tint");
    // The scale has no source of its own, so the lookup falls back to the item that made the post.
    EXPECT_EQ(out.SourcePointer("/children/3/children/1/scale"), "/items/1");
    ASSERT_EQ(out.childValues.size(), 2u);
    EXPECT_EQ(out.childValues[0].path, "Posts/Post_0/Top");
    EXPECT_EQ(out.SourcePointer(LevelExpansion::ChildPointer(0) + "/Light/on"), "/items/0/height");
}

// Each row holds a text from kPosts, its replacement, the pointer the fault must name and a part
// of its message. Changing "far" to "post" at 150 shows that the reach belongs to the kind, as the
// limit drops from 156.283 to 56.2832.
TEST(LevelBuilder, NamesTheFaultsOfTheTrackTheFinishAndThePlacing) {
    test::ExpectLevelFaults(
        kPosts,
        {
            {"\"kind\": \"far\", \"at\": 150", "\"kind\": \"pole\", \"at\": 15", "/items/1/kind",
             "unknown kind 'pole' (post, far)"},
            {"\"at\": 150", "\"at\": 160", "/items/1/at", "lies off the track (0 to 156.283)"},
            {"\"kind\": \"far\", \"at\": 150", "\"kind\": \"post\", \"at\": 150", "/items/1/at",
             "(0 to 56.2832)"},
            {"\"side\": -10", "\"side\": -13", "/items/0/side", "(within ±12)"},
            {"\"at\": 150,", "\"at\": 150, \"side\": 5,", "/items/1/side", "(within ±4)"},
            {"\"height\": 2", "\"tall\": 2", "/items/1", "missing 'height'"},
            {"\"height\": 2", "\"height\": \"2\"", "/items/1/height", "expected a number"},
            {"\"height\": 2", "\"height\": 2, \"hue\": 3", "/items/1/hue", "unknown key 'hue'"},
            {"\"items\": [", "\"items\": 4, \"x\": [", "/items", "expected a list of items"},
            {"\"length\": 10,", "\"length\": 10, \"flag\": 11,", "/finish/flag",
             "from 0 to the finish length 10, got 11"},
            {"\"length\": 10,", "\"length\": 10, \"pole\": 1,", "/finish/pole", "unknown key"},
            {"\"points\": [[0, 4]]", "\"points\": [[7, 4]]", "/finish/points/0",
             "outside the finish area"},
            {"\"corner\": \"left\"", "\"corner\": \"up\"", "/track/1/corner",
             "\"left\" or \"right\""},
            {"[30, {", "[-4, {", "/track/0", "length above 0"},
            {"[30, {", "[{\"corner\": \"left\"}, {", "/track/0", "must begin with a straight"},
            {"\"width\": 8,", "\"width\": 8, \"colour\": 1,", "/colour", "unknown key"},
            {"\"width\": 8,", "\"width\": 1e308,", "/width",
             "expected a width from 4 to 100, got 1e+308"},
            {"\"width\": 8,", "\"width\": 3.5,", "/width", "from 4 to 100, got 3.5"},
            {"\"width\": 8,", "\"width\": 100.5,", "/width", "from 4 to 100"},
            {"\"level\": \"L\"", "\"level\": \"L/M\"", "/level", "cannot contain '/'"},
        },
        PostKinds());

    // With no kinds registered every item is unknown, and the track is still laid.
    std::string text = kPosts;
    // Moves both items to places valid without any kind's wider limits, so the unknown kinds are
    // the only faults left. Each text occurs once in kPosts, so replacing the first match is
    // enough.
    for (const auto& [from, to] : {std::pair{"-10", "1"}, std::pair{"150", "15"}})
        text.replace(text.find(from), std::string(from).size(), to);
    DataErrors errors;
    DataErrorLog log(errors);
    LevelExpansion out;
    EXPECT_FALSE(ExpandLevel(Parse(text), "t.json", out, log, {}, LevelKindRegistry()));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "unknown kind 'post' (no item kinds are registered)");
    // The expansion fails but still fills the output: Path, Grounds, Corners, FinishLine and
    // FinishPoints. Posts, Late and Flag come from the registry and are absent.
    EXPECT_EQ(out.object["children"].size(), 5u);
}

}  // namespace
}  // namespace hl
