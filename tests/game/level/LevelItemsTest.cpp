// The game's level items in the compact level form, and every fault a designer can make in it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/level/LevelKinds.h"
#include "platform/data/LevelBuilder.h"
#include "support/LevelFaults.h"

namespace hl {
namespace {

// Built once on first use and shared by the tests, which only read it. Without these registrations
// ExpandLevel would not know the game's item kinds.
const LevelKindRegistry& GameKinds() {
    static const LevelKindRegistry kinds = [] {
        LevelKindRegistry k;
        RegisterLevelKinds(k);
        return k;
    }();
    return kinds;
}

// A parse error is recorded as a test failure but does not stop the caller, which goes on with
// whatever j holds.
Json Parse(const std::string& text) {
    Json j;
    std::string error;
    EXPECT_TRUE(ParseJson(text, j, error)) << error;
    return j;
}

// A sound level with one corner, and text replacements that break it.
const char* const kLevel = R"({
  "level": "Level_T", "width": 10,
  "track": [40, {"corner": "right"}, 40],
  "finish": {"length": 20, "points": [[-2, 8], [2, 8]]},
  "items": [
    {"kind": "gates", "at": 20, "gates": ["Multiply_2", "Add_5_left"]},
    {"kind": "pickup", "at": 30, "side": -2, "gun": "Gun_3"},
    {"kind": "collectable", "at": 60, "side": 3},
    {"kind": "prop", "template": "Ball", "at": 70, "set": {"Spin": {}}},
    {"kind": "spawner", "at": 90, "values": {"enemySpeed": 6}},
    {"kind": "spawner", "at": 140},
    {"kind": "pit", "type": "spike", "at": 25, "maxDropCount": 3}
  ]
})";

// Expands the sound level and checks the object it yields: names, references between parts,
// positions along a bent track and the way back from a generated part to its item. Groups are
// looked up by name, but members inside a group by index, so the order of the items in kLevel
// matters here.
TEST(LevelItems, ExpandsTheTrackItemsAndSpawnersInTakeOverOrder) {
    DataErrors errors;
    DataErrorLog log(errors);
    LevelExpansion out;
    ASSERT_TRUE(ExpandLevel(Parse(kLevel), "t.json", out, log, {}, GameKinds()))
        << errors[0].ToString();
    const Json& level = out.object;
    EXPECT_EQ(level["name"], "Level_T");
    const Json& refs = level["components"]["LevelController"];
    // References are full paths from the level's root, numbered in the order the spawners take
    // over.
    EXPECT_EQ(refs["enemySpawners"], Json::array({"Level_T/EnemySpawners/EnemySpawner_0",
                                                  "Level_T/EnemySpawners/EnemySpawner_1"}));
    EXPECT_EQ(refs["finishTs"].size(), 2u);
    EXPECT_EQ(refs["levelGrounds"].size(), 4u);  // two straights, the corner, the finish

    // Finds a group by name so that the checks do not depend on the order of the level's children.
    // When the name is missing it records the failure and returns the level itself, because a
    // reference has to refer to something.
    auto child = [&](const std::string& name) -> const Json& {
        for (const Json& c : level["children"])
            if (c["name"] == name) return c;
        ADD_FAILURE() << "no " << name;
        return level;
    };
    const Json& group = child("Gates")["children"][0];
    EXPECT_EQ(group["components"]["DoorSystem"]["doors"][1],
              "Level_T/Gates/GateGroup_0/Add_5_left");
    // The escape takes exactly four hex digits, so the 2 after it is a separate character and the
    // text is a multiplication sign followed by 2.
    EXPECT_EQ(group["children"][0]["components"]["TextMesh"]["text"], "\u00D72");
    // The suffix of Add_5_left keeps the object's name distinct but does not show on the gate.
    EXPECT_EQ(group["children"][1]["components"]["TextMesh"]["text"], "+5");
    EXPECT_EQ(child("Pickups")["children"][0]["template"], "Gun_3");
    // Props and pits share one group in item order: the ball is child 0 and the pit child 1.
    const Json& pit = child("Props")["children"][1];
    EXPECT_EQ(pit["template"], "SpikePit");
    EXPECT_EQ(pit["components"]["PoolSystem"]["maxDropCount"], 3);

    // Past the corner the track runs along +X: the collectable stands to the right, at -Z.
    const Json& spot = child("Collectables")["children"][0]["position"];
    // Distance left after the first straight of 40 and the corner, a quarter circle of radius 5
    // and length 5 * pi / 2, about 7.85. That gives 60 - 40 - 7.85 = 12.15 past the corner, which
    // ends at x = 5, z = 45, so the collectable stands near x = 17.15. Its side of 3 points to -Z,
    // giving z = 42.
    const float along = 60 - 40 - 5 * math::kPi / 2;
    EXPECT_NEAR(spot[0].get<float>(), 5 + along, 1e-2f);
    EXPECT_NEAR(spot[2].get<float>(), 45 - 3, 1e-2f);

    const Json& spawners = child("EnemySpawners")["children"];
    // The first spawner has no active key at all, leaving it at the default; only the later one is
    // explicitly switched off.
    EXPECT_FALSE(spawners[0].contains("active"));
    EXPECT_EQ(spawners[1]["active"], false);                           // shown at its corner
    // The track heads along +X here, a yaw of 90, so looking back at the crowd is 90 + 180 = 270.
    EXPECT_NEAR(spawners[0]["rotation"][1].get<float>(), 270, 1e-3f);  // facing the crowd
    EXPECT_EQ(spawners[0]["components"]["EnemySpawner"]["enemySpeed"], 6);
    EXPECT_EQ(child("Corners")["children"][0]["children"][0]["rotation"][1], 180);

    // Faults found while building the template name the item that made the faulty part.
    EXPECT_EQ(out.SourcePointer("/children/10/children/0/components/EnemySpawner/speed"),
              "/items/4/values/speed");
}

// A truck needs a place for each zombie in two parts of its template, so the smaller of the two
// counts is the limit. The test asks for exactly that number, then for one more.
TEST(LevelItems, SetPieceCountsAreCappedByTheirTemplatesPlaces) {
    // Stands in for the real templates: 6 places on the bed, 5 landings, and -1 for a path it does
    // not know. The counts differ so that the test can tell which one sets the limit.
    const TemplateChildCount places = [](const std::string& path) {
        if (path == "ZombieTruck/Truck/Bed") return 6;
        if (path == "ZombieTruck/Landings") return 5;
        return -1;
    };
    // Builds a fresh level text on each call, so the two runs share nothing. The caller passes in
    // the errors and the expansion because it inspects both afterwards.
    auto expand = [&](int zombies, DataErrors& errors, LevelExpansion& out) {
        std::string text = kLevel;
        // Replaces the first match only. The text has to be present: with no match, replace gets
        // npos and throws out_of_range.
        auto swap = [&](const std::string& from, const std::string& to) {
            text.replace(text.find(from), from.size(), to);
        };
        // The first straight grows from 40 to 140, which moves the corner and all that follows 100
        // further along, so both spawners are moved out as well.
        swap("\"track\": [40,", "\"track\": [140,");  // room for the truck's drive
        swap("\"at\": 90,", "\"at\": 290,");
        swap("\"at\": 140}", "\"at\": 440}");
        // The closing brace is part of the match, so the truck is appended after the pit as item
        // 7, the index the pointers below expect.
        swap("\"maxDropCount\": 3}",
             "\"maxDropCount\": 3},\n    {\"kind\": \"truck\", \"at\": 30, "
             "\"zombies\": " +
                 std::to_string(zombies) + "}");
        DataErrorLog log(errors);
        return ExpandLevel(Parse(text), "t.json", out, log, places, GameKinds());
    };
    DataErrors errors;
    LevelExpansion out;
    ASSERT_TRUE(expand(5, errors, out)) << errors[0].ToString();
    // The count reaches the truck itself, a part below the piece's root.
    ASSERT_EQ(out.childValues.size(), 1u);
    EXPECT_EQ(out.childValues[0].path, "Props/ZombieTruck_0/Truck");
    EXPECT_EQ(out.childValues[0].components["EnemyTruckController"]["spawnCount"], 5);
    // One number in the level produced this whole part, so any key below it leads back to zombies,
    // with nothing carried over from the generated pointer.
    EXPECT_EQ(out.SourcePointer(LevelExpansion::ChildPointer(0) + "/EnemyTruckController/x"),
              "/items/7/zombies");

    DataErrors tooMany;
    LevelExpansion more;
    // Six fit on the bed but not on the five landings, so the error must give 5 as the limit and
    // name Landings as the part that sets it.
    EXPECT_FALSE(expand(6, tooMany, more));
    ASSERT_EQ(tooMany.size(), 1u);
    EXPECT_EQ(tooMany[0].pointer, "/items/7/zombies");
    EXPECT_NE(tooMany[0].message.find("from 1 to 5"), std::string::npos) << tooMany[0].message;
    EXPECT_NE(tooMany[0].message.find("'Landings'"), std::string::npos);
}

// Every number a level gives keeps the range of LevelBounds: a value just inside is taken, one
// just outside (or absurd) is refused where it stands, and nowhere else.
TEST(LevelItems, KeepsGateNumbersAndComponentValuesInRange) {
    // Each row makes one replacement in kLevel. A limit belongs to the component as well as the
    // key: maxEnemyCount goes up to 120 on a spawner but only to 60 on an EnemyGroupSpawner.
    const struct {
        const char* from;
        const char* to;
        const char* pointer;  // "" when the level must expand
        const char* words;
    } cases[] = {
        {"\"Multiply_2\"", "\"Multiply_10\"", "", ""},
        {"\"Multiply_2\"", "\"Divide_10\"", "", ""},
        {"\"Multiply_2\"", "\"Add_0\"", "", ""},
        {"\"Multiply_2\"", "\"Add_100\"", "", ""},
        {"\"Multiply_2\"", "\"Multiply_11\"", "/items/0/gates/0",
         "the gate 'Multiply_11' is out of range: Multiply_n and Divide_n take n from 1 to 10, "
         "Add_n from 0 to 100"},
        {"\"Multiply_2\"", "\"Multiply_1000000\"", "/items/0/gates/0", "out of range"},
        {"\"Multiply_2\"", "\"Multiply_0\"", "/items/0/gates/0", "out of range"},
        {"\"Multiply_2\"", "\"Divide_11\"", "/items/0/gates/0", "out of range"},
        {"\"Multiply_2\"", "\"Add_101\"", "/items/0/gates/0", "out of range"},
        {"\"enemySpeed\": 6", "\"enemySpawnRate\": 0.1, \"maxEnemyCount\": 120", "", ""},
        {"\"enemySpeed\": 6", "\"maxEnemyCount\": 1e9", "/items/4/values/maxEnemyCount",
         "expected a whole number from 1 to 120, got 1000000000.0"},
        {"\"enemySpeed\": 6", "\"maxEnemyCount\": -1", "/items/4/values/maxEnemyCount",
         "from 1 to 120"},
        {"\"enemySpeed\": 6", "\"maxEnemyCount\": 7.5", "/items/4/values/maxEnemyCount",
         "whole number"},
        {"\"enemySpeed\": 6", "\"enemySpawnRate\": 0", "/items/4/values/enemySpawnRate",
         "expected a number from 0.1 to 60, got 0"},
        {"\"enemySpeed\": 6", "\"enemySpawnRate\": -1", "/items/4/values/enemySpawnRate",
         "from 0.1 to 60"},
        {"\"enemySpeed\": 6", "\"enemyLifeCount\": 0", "/items/4/values/enemyLifeCount",
         "from 1 to 1000"},
        {"\"enemySpeed\": 6", "\"bossPercent\": 151", "/items/4/values/bossPercent",
         "from 0 to 150"},
        {"\"enemySpeed\": 6", "\"enemySpeed\": \"fast\"", "/items/4/values/enemySpeed",
         "expected a number from 0.5 to 30, got a string"},
        {"\"maxDropCount\": 3", "\"maxDropCount\": 1001", "/items/6/maxDropCount",
         "from 1 to 1000"},
        // A prop's own values keep the same ranges as the set-piece's.
        {"\"set\": {\"Spin\": {}}", "\"set\": {\"EnemyGroupSpawner\": {\"maxEnemyCount\": 100000}}",
         "/items/3/set/EnemyGroupSpawner/maxEnemyCount", "from 1 to 60"},
        {"\"set\": {\"Spin\": {}}",
         "\"set\": {\"Truck.EnemyTruckController\": {\"spawnCount\": 0}}",
         "/items/3/set/Truck.EnemyTruckController/spawnCount", "from 1 to 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kLevel;
        const size_t at = text.find(c.from);
        // Stops a row whose text no longer occurs in kLevel, which would otherwise test the
        // unchanged level or throw in replace.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        DataErrors errors;
        DataErrorLog log(errors);
        LevelExpansion out;
        // No template counts are passed, so the limits seen here are the fixed ranges and not
        // those of a set piece's places.
        const bool expanded = ExpandLevel(Parse(text), "t.json", out, log, {}, GameKinds());
        if (!*c.pointer) {
            EXPECT_TRUE(expanded && errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
            // The remaining checks read errors[0], which a level that expands does not have.
            continue;
        }
        EXPECT_FALSE(expanded);
        // Exactly one error: the bad value must not set off further faults in the parts built from
        // it.
        ASSERT_EQ(errors.size(), 1u) << errors[0].ToString();
        EXPECT_EQ(errors[0].pointer, c.pointer);
        EXPECT_NE(errors[0].message.find(c.words), std::string::npos) << errors[0].ToString();
    }
}

TEST(LevelItems, NamesTheFileAndItemOfEveryFault) {
    // Each row swaps one piece of the sound level and gives the pointer and part of the message
    // expected for it. The pointer names the place to correct, which need not be the text
    // replaced: turning the first gate into a second Add_5_left is reported at gates/1, where the
    // name repeats.
    test::ExpectLevelFaults(
        kLevel,
        {
            {"\"kind\": \"pickup\"", "\"kind\": \"Gat\"", "/items/1/kind", "unknown kind 'Gat'"},
            {"\"Multiply_2\"", "\"Multiply2\"", "/items/0/gates/0", "kind, underscore and number"},
            {"\"Multiply_2\"", "\"Multiply_x\"", "/items/0/gates/0", "kind, underscore and number"},
            {"\"Multiply_2\"", "\"Divide_0\"", "/items/0/gates/0", "divide the crowd by zero"},
            {"\"Multiply_2\"", "\"Subtract_2\"", "/items/0/gates/0", "unknown gate kind"},
            {"\"Multiply_2\"", "\"Add_5_left\"", "/items/0/gates/1", "two gates named"},
            {"\"Gun_3\"", "\"Gun_three\"", "/items/1/gun", "weapon number"},
            {"\"Gun_3\"", "\"Gun_12\"", "/items/1/gun", "no weapon 12"},
            {"\"Gun_3\"", "\"Sword_3\"", "/items/1/gun", "weapon number"},
            {"\"at\": 30,", "\"at\": 500,", "/items/1/at", "off the track"},
            {"\"side\": -2,", "\"side\": 9,", "/items/1/side", "off the track"},
            {"\"points\": [[-2, 8], [2, 8]]", "\"points\": []", "/finish/points", "finish point"},
            {"\"points\": [[-2, 8], [2, 8]]", "\"points\": [[-2, 30]]", "/finish/points/0",
             "outside the finish area"},
            {"\"at\": 140}", "\"at\": 100}", "/items/5/at", "no sooner than the finish line"},
            {"\"at\": 90,", "\"at\": 20,", "/items/4/at", "must stand at"},
            {"\"at\": 140}", "\"at\": 42}", "/items/5/at", "inside a corner"},
            {"\"corner\": \"right\"", "\"corner\": \"up\"", "/track/1/corner",
             "\"left\" or \"right\""},
            {"[40, {", "[-4, {", "/track/0", "length above 0"},
            {"[40, {", "[6.3e28, {", "/track/0", "at most 10000"},
            {"\"width\": 10,", "\"width\": 10, \"colour\": 1,", "/colour", "unknown key"},
            {"\"type\": \"spike\"", "\"type\": \"acid\"", "/items/6/type", "unknown pit type"},
            {"\"maxDropCount\": 3", "\"maxDropCount\": 0", "/items/6/maxDropCount", "whole number"},
            {"\"maxDropCount\": 3", "\"maxDropCount\": 2.5", "/items/6/maxDropCount",
             "whole number"},
            {"\"at\": 25,", "\"at\": 38,", "/items/6/at", "a corner starts at 40"},
            {"\"at\": 25,", "\"at\": 25, \"side\": 1,", "/items/6/side", "of 0"},
            {"\"at\": 25,", "\"at\": 25, \"drops\": 1,", "/items/6/drops", "unknown key"},
        },
        GameKinds(), "data/levels/t.json");

    // A level with no spawner at all.
    std::string text = kLevel;
    // Cuts from the comma before the first spawner up to the end of the list. This removes both
    // spawners and the pit after them, and taking the leading comma along keeps the JSON valid.
    const size_t first = text.find(",\n    {\"kind\": \"spawner\"");
    text.erase(first, text.find("\n  ]") - first);
    DataErrors errors;
    DataErrorLog log(errors);
    LevelExpansion out;
    EXPECT_FALSE(ExpandLevel(Parse(text), "t.json", out, log, {}, GameKinds()));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("at least one item of kind \"spawner\""), std::string::npos);
}

}  // namespace
}  // namespace hl
