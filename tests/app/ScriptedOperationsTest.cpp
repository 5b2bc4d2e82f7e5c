// The game's operations that only the engine, a callback or a routine reach, called from a
// scenario's call step on the shipped scene, each with an effect seen from outside: the state
// dumped before and after it, the events log, the store, or the line the call prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// What one run left behind.
struct Outcome {
    // The game's own run. The later store listing is a separate run, and of that only the parsed
    // output is kept, in `store`.
    RunResult run;
    // Each stays a null JSON value when its file does not exist, so a check may read only the
    // dumps its own steps ask for.
    json before, after;  // before.json and after.json, when the steps dumped them
    std::vector<json> events;
    // What the store listing printed once the game had ended, keyed by store key with the content
    // under "value". It shows what was saved, not what the game held in memory.
    json store;

    // The object at `path` (the first of that name) in a dump.
    static const json& Object(const json& dump, const std::string& path) {
        // The pointer leads into `dump`, so the reference handed back lives only as long as that
        // dump does.
        if (const json* o = DumpedObject(dump, path)) return *o;
        // The function returns a reference, so the fallback has to outlive the call. ADD_FAILURE
        // records the failure and carries on, which is why something must still be returned after
        // it.
        static const json none;
        ADD_FAILURE() << "no object " << path << " in the dump";
        return none;
    }
    static const json& Fields(const json& dump, const std::string& path, const char* component) {
        // The dump is const, so indexing inserts nothing: the component, and any field read from
        // the result, must exist in the dump under exactly that name.
        return Object(dump, path)["components"][component];
    }
    static int Count(const json& dump, const std::string& path) { return CountDumped(dump, path); }
    // True when at least one event has every key of the pattern with an equal value. Other keys of
    // the event are ignored, so {"name": "RW_SpecialOffer"} matches whatever its kind. A nested
    // value such as "params" is compared whole, so there an extra key does make a difference.
    // Neither the position of the event nor the number of matches counts.
    bool Logged(const json& pattern) const {
        for (const json& e : events) {
            bool all = true;
            // The contains test must come before the lookup: the event is const, and a const
            // lookup needs the key to be there. Once one key has failed, && skips the lookups for
            // the rest.
            for (auto it = pattern.begin(); it != pattern.end(); ++it)
                all = all && e.contains(it.key()) && e[it.key()] == *it;
            if (all) return true;
        }
        return false;
    }
};

constexpr const char* kCrowd = "PathFollower/CharacterParent";
// The single member a fresh save starts with. Steps use the path to name it, and checks look for
// the same path in printed results.
constexpr const char* kMember = "PathFollower/CharacterParent/CharacterCollector/Character0";
constexpr const char* kPools = "PoolController";
// Exists in level 13 only, so cases that use it must set `level` to 13.
constexpr const char* kPit = "Level_13/Props/SlidingSpikePit_0";
// The first frames of a level (its template made, its set-pieces filled) and the start.
constexpr const char* kStart =
    R"({"do": "frames", "count": 5}, {"do": "press", "object": "Canvas/PanelMain/ButtonStart"})";

// One row of the table. RunCase turns level, options and steps into one run of the executable, and
// the test hands the resulting Outcome to `check`. A new operation needs only a new row, as long
// as its steps dump what its check reads.
struct Case {
    // Only a label for failure messages. What is really called stands in `steps`, so the two have
    // to be kept in step by hand.
    const char* operation;
    int level;  // custom level played
    // Extra command line arguments, added after the ones RunCase always passes.
    std::vector<std::string> options;
    std::string steps;  // a JSON list's elements
    // Called only when the run ended with status 0, so it can rely on the script having gone
    // through.
    std::function<void(const Outcome&)> check;
};

// Plays one case in a temporary folder of its own, so no save, event or dump carries over to the
// next. The order matters: the script is written before the game starts, and dumps, events and
// store are read after it ends but before `dir` goes out of scope. The Outcome holds parsed values
// and no paths, so it stays valid afterwards. The exit status is left to the caller.
Outcome RunCase(const Case& c) {
    TempDir dir;
    WriteFile(dir / "script.json", "{\"steps\": [" + c.steps + "]}");
    // The script is passed by its bare name, with its folder given to RunHordeline separately. The
    // GetClosestCharacter check expects a printed line that starts with "script.json: step", so
    // the name has to stay in this form.
    std::vector<std::string> args{
        "--headless",
        "--save-dir",
        (dir / "save").string(),
        "--set",
        "GameManager.GameManager.customLevel=true",
        "--set",
        "GameManager.GameManager.customLevelNum=" + std::to_string(c.level),
        "--script",
        "script.json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Outcome o;
    o.run = RunHordeline(args, dir.Path());
    // The first element spells out std::pair to fix the type of the list, which lets the second be
    // plain braces. Testing for the file first keeps a case without dumps from parsing something
    // that is not there.
    for (auto [name, dump] : {std::pair{"before.json", &o.before}, {"after.json", &o.after}})
        if (std::filesystem::exists(dir / name)) *dump = json::parse(ReadFile(dir / name));
    // One JSON document to a line, kept in the order of the file. Empty lines are skipped because
    // json::parse throws on empty text.
    std::istringstream events(ReadFile(dir / "save" / "events.jsonl"));
    for (std::string line; std::getline(events, line);)
        if (!line.empty()) o.events.push_back(json::parse(line));
    // A second run of the executable, started after the first has ended, reads the same save
    // folder. It gets no working folder, so the path is built from `dir`.
    const RunResult store = RunHordeline({"store", "list", "--save-dir", (dir / "save").string()});
    // The whole output must be one JSON document, or parse throws. This happens even when the
    // game's run failed.
    o.store = json::parse(store.out);
    return o;
}

// Builds a call step. `args` goes in as it is and must be the text of a JSON list with one element
// per parameter, so a parameter that is itself a list needs a second pair of brackets. The three
// names are put between quotes without escaping, so they must not contain quotes or backslashes.
std::string Call(const std::string& object, const std::string& component, const std::string& method,
                 const std::string& args = "[]") {
    return R"({"do": "call", "object": ")" + object + R"(", "component": ")" + component +
           R"(", "method": ")" + method + R"(", "args": )" + args + "}";
}
// RunCase reads back only before.json and after.json; a dump under another name would never reach
// a check.
std::string Dump(const char* file) {
    return std::string(R"({"do": "dump", "file": ")") + file + "\"}";
}
std::string Frames(int n) {
    return R"({"do": "frames", "count": )" + std::to_string(n) + "}";
}
// A stream writes 0.5 as 0.5 and 3 as 3, where std::to_string would give 0.500000 and 3.000000.
std::string Wait(double seconds) {
    std::ostringstream s;
    s << R"({"do": "wait", "seconds": )" << seconds << "}";
    return s.str();
}
// Joins the steps with commas, and none before the first. An argument may hold several steps:
// kStart is one string but two steps, frames and press, which matters wherever a check names a
// step by its number.
std::string Steps(std::initializer_list<std::string> steps) {
    std::string all;
    for (const std::string& s : steps) all += (all.empty() ? "" : ", ") + s;
    return all;
}

using O = Outcome;

// Built once, on the first call, and then shared. Each case runs in its own folder, so the order
// of the rows has no effect on the results.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // --- game flow
        {"GameManager.OnLowMemory",
         1,
         {},
         Steps({Frames(3), Dump("before.json"), Call("GameManager", "GameManager", "OnLowMemory"),
                Dump("after.json")}),
         [](const O& o) {
             // No frame passes between the two dumps, so the one extra release comes from the call
             // itself.
             EXPECT_EQ(o.after["application"]["releasedAssetsCount"],
                       o.before["application"]["releasedAssetsCount"].get<int>() + 1);
         }},

        // --- crowd
        {"CharacterParent.MultiplierDoor",
         1,
         {},
         Steps({kStart, Wait(0.5), Dump("before.json"),
                Call(kCrowd, "CharacterParent", "MultiplierDoor",
                     R"([3, true, "Level_1/Gates/GateGroup_2"])"),
                Wait(1), Dump("after.json")}),
         [](const O& o) {
             // A fresh save has one member, so times 3 gives 3 where plus 3 would give 4: the
             // check tells multiplying from adding.
             const int before = O::Fields(o.before, kCrowd, "CharacterParent")["characterCount"];
             EXPECT_EQ(O::Fields(o.after, kCrowd, "CharacterParent")["characterCount"], 3 * before);
             // The gate group sinks.
             const auto y = [](const json& d) {
                 return O::Object(d, "Level_1/Gates/GateGroup_2")["position"][1].get<float>();
             };
             // Index 1 of a position is its height. The group must have dropped by more than one
             // unit within the second waited.
             EXPECT_LT(y(o.after), y(o.before) - 1);
         }},
        {"CharacterParent.GetClosestCharacter",
         1,
         {},
         Steps({kStart, Wait(0.2),
                Call(kCrowd, "CharacterParent", "GetClosestCharacter", "[[0, 0, 0]]")}),
         [](const O& o) {
             // Steps are numbered from 0: kStart holds steps 0 and 1, the wait is step 2 and the
             // call step 3. Another step put before the call would change this text. An object
             // that is returned is printed as its quoted path.
             EXPECT_THAT(o.run.out, HasSubstr(std::string("script.json: step 3 (call): ") + kCrowd +
                                              ".CharacterParent.GetClosestCharacter returned \"" +
                                              kMember + "\""));
         }},
        {"CharacterParent.RemovePlayer",
         1,
         {},
         Steps(
             {kStart, Wait(0.2),
              Call(kCrowd, "CharacterParent", "RemovePlayer", std::string("[\"") + kMember + "\"]"),
              Dump("after.json")}),
         [](const O& o) {
             // The only member of a fresh save was the last: the level is lost.
             const json& crowd = O::Fields(o.after, kCrowd, "CharacterParent");
             // The dump follows the call with no frame between, so the empty crowd, the halt and
             // the lost level must all be in place when RemovePlayer returns.
             EXPECT_EQ(crowd["characterCount"], 0);
             EXPECT_EQ(crowd["isMoving"], false);
             EXPECT_EQ(O::Fields(o.after, "Level_1", "LevelController")["isFail"], true);
         }},
        {"CharacterParent.CharacterSpawner",
         1,
         {},
         Steps({kStart, Wait(0.2), Dump("before.json"),
                Call(kCrowd, "CharacterParent", "CharacterSpawner", "[3, false]"), Frames(2),
                Dump("after.json")}),
         [](const O& o) {
             const int before = O::Fields(o.before, kCrowd, "CharacterParent")["characterCount"];
             // Taken as a difference, so the check holds whatever the crowd's size at the start.
             EXPECT_EQ(O::Fields(o.after, kCrowd, "CharacterParent")["characterCount"], before + 3);
         }},
        {"CharacterParent.BossSpawner",
         1,
         {},
         Steps({Frames(5), Call(kCrowd, "CharacterParent", "BossSpawner", "[2]"), Frames(2),
                Dump("after.json")}),
         [](const O& o) {
             const json& crowd = O::Fields(o.after, kCrowd, "CharacterParent");
             EXPECT_EQ(crowd["bossCharList"].size(), 2u);
             // The one starting member plus the 2 bosses: bosses count as members besides being in
             // their own list.
             EXPECT_EQ(crowd["characterCount"], 3);
         }},
        {"CameraMovement.CornerFollowSystem",
         1,
         {},
         Steps({Frames(5), Call("Main Camera", "CameraMovement", "CornerFollowSystem"), Wait(1.6),
                Dump("after.json")}),
         [](const O& o) {
             const json& camera = O::Fields(o.after, "Main Camera", "CameraMovement");
             // Compared as equal floats, not within a range, so both distances must have arrived
             // at their targets by the end of the 1.6 s wait. A shorter wait could catch them on
             // the way.
             EXPECT_FLOAT_EQ(camera["forwardDistance"].get<float>(), 15);
             EXPECT_FLOAT_EQ(camera["upwardDistance"].get<float>(), 18);
         }},
        {"PathFollower.OnPathChanged",
         1,
         {},
         Steps({kStart, Wait(2),
                R"({"do": "set", "component": "PathFollower", "field": "isMove", "value": false})",
                R"({"do": "set", "component": "PathFollower", "field": "distanceTravelled",
                    "value": 0})",
                Call("PathFollower", "PathFollower", "OnPathChanged"), Dump("after.json")}),
         [](const O& o) {
             // Back to where the follower stands after 2 s at 5 units a second.
             EXPECT_NEAR(O::Fields(o.after, "PathFollower", "PathFollower")["distanceTravelled"]
                             .get<float>(),
                         10, 0.2);
         }},

        // --- pools and bullets
        {"PoolController.GetBullet",
         1,
         {},
         Steps({kStart, Call(kCrowd, "CharacterParent", "SetFireSystem", "[2]"), Wait(0.5),
                Call("Bullet2", "Bullet", "SpawnExplosion"), Dump("before.json"),
                Call(kPools, "PoolController", "GetBullet", "[2]"), Dump("after.json")}),
         [](const O& o) {
             // Explosion and pool go by the same index: the crowd is set to fire type 2,
             // SpawnExplosion on Bullet2 puts that bullet back, and GetBullet is asked for type 2.
             EXPECT_THAT(o.run.out, HasSubstr("PoolController.PoolController.GetBullet returned "
                                              "\"Bullet2\""));
             const auto pooled = [](const json& d) {
                 return O::Fields(d, kPools, "PoolController")["bulletPool"][2].size();
             };
             // The sizes are unsigned, so with an empty pool the subtraction below would wrap
             // round to a huge number. ASSERT leaves this lambda only; the remaining cases still
             // run.
             ASSERT_GE(pooled(o.before), 1u);
             // The crowd is firing and could draw on the pool itself. With no frame between the
             // dumps, the one bullet less is the one this call took.
             EXPECT_EQ(pooled(o.after), pooled(o.before) - 1);
         }},
        {"PoolController.GetBulletExplosion",
         1,
         {},
         Steps({kStart, Call(kCrowd, "CharacterParent", "SetFireSystem", "[2]"), Wait(0.5),
                Call("Bullet2", "Bullet", "SpawnExplosion"), Wait(0.6), Dump("before.json"),
                Call(kPools, "PoolController", "GetBulletExplosion", "[2]"),
                Call(kPools, "PoolController", "GetBulletExplosion", "[2]"), Dump("after.json")}),
         [](const O& o) {
             EXPECT_THAT(o.run.out, HasSubstr("GetBulletExplosion returned \"Explosion2\""));
             // The pool holds one explosion and is asked twice: the first call empties it and the
             // second finds nothing, which gives null rather than a new object.
             EXPECT_THAT(o.run.out, HasSubstr("GetBulletExplosion returned null"));
             // Shows that the 0.6 s wait was long enough for the explosion to play and return to
             // its pool. Without that, the first call would have had nothing to give.
             EXPECT_EQ(
                 O::Fields(o.before, kPools, "PoolController")["bulletExplosionPool"][2].size(),
                 1u);
             EXPECT_EQ(
                 O::Fields(o.after, kPools, "PoolController")["bulletExplosionPool"][2].size(), 0u);
         }},
        {"PoolController.GetZombie",
         3,
         {},
         // Before the start no spawner takes the pack zombie back from the pool.
         Steps({Frames(5), Call("Level_3/Props/ZombiePack_0/ZombieNormal", "Enemy", "Die"), Wait(1),
                Dump("before.json"), Call(kPools, "PoolController", "GetZombie", "[0]"),
                Call(kPools, "PoolController", "GetZombie", "[5]"), Dump("after.json")}),
         [](const O& o) {
             EXPECT_THAT(o.run.out, HasSubstr("GetZombie returned "
                                              "\"Level_3/Props/ZombiePack_0/ZombieNormal\""));
             // Only pool 0 received a zombie, from the Die call. Asking for type 5 gives null and,
             // as the sizes below show, takes nothing from pool 0.
             EXPECT_THAT(o.run.out, HasSubstr("GetZombie returned null"));
             EXPECT_EQ(O::Fields(o.before, kPools, "PoolController")["zombiePool"][0].size(), 1u);
             EXPECT_EQ(O::Fields(o.after, kPools, "PoolController")["zombiePool"][0].size(), 0u);
         }},
        {"PoolController.GetCharacter",
         1,
         {},
         Steps({Frames(5), Call(kCrowd, "CharacterParent", "CharacterSpawn", "[1, true]"),
                Frames(2), Call(kMember, "CharacterController", "Die"), Wait(2),
                Dump("before.json"), Call(kPools, "PoolController", "GetCharacter"),
                Dump("after.json")}),
         [](const O& o) {
             // A second member is spawned before this one dies, so the crowd is not left empty,
             // which the RemovePlayer case shows to lose the level. The 2 s wait gives the dead
             // member time to reach the pool.
             EXPECT_THAT(o.run.out, HasSubstr(std::string("GetCharacter returned \"") + kMember));
             EXPECT_EQ(O::Fields(o.before, kPools, "PoolController")["characterPool"].size(), 1u);
             EXPECT_EQ(O::Fields(o.after, kPools, "PoolController")["characterPool"].size(), 0u);
         }},
        {"Bullet.PoolingSystem",
         2,
         {},
         // The first bullet fired would fly for 3 s with nothing in its way (level 1 has a pack
         // ahead); a life of 0.1 s sends it back at once.
         Steps({kStart, Wait(0.3), Call("Bullet0", "Bullet", "PoolingSystem", "[0.1]"), Wait(0.2),
                Dump("after.json")}),
         [](const O& o) {
             // A pooled bullet is switched off but not destroyed, which is why it can still be
             // found in the dump by its path.
             const json& bullet = O::Object(o.after, "Bullet0");
             EXPECT_EQ(bullet["components"]["Bullet"]["isPooled"], true);
             EXPECT_EQ(bullet["active"], false);
         }},

        // --- enemies
        {"EnemySpawner.AddOldEnemies",
         3,
         {},
         Steps({Frames(5),
                Call("Level_3/EnemySpawners/EnemySpawner_0", "EnemySpawner", "AddOldEnemies",
                     R"([["Level_3/Props/ZombiePack_0/ZombieNormal"]])"),
                Dump("after.json")}),
         [](const O& o) {
             // The whole list is compared, so the spawner must hold this zombie and no other. The
             // level has not been started when the dump is taken. The double brackets in the call
             // are the argument list around the one list parameter.
             EXPECT_EQ(O::Fields(o.after, "Level_3/EnemySpawners/EnemySpawner_0",
                                 "EnemySpawner")["enemyList"],
                       json::parse(R"(["Level_3/Props/ZombiePack_0/ZombieNormal"])"));
         }},
        {"EnemyBridgeSystem.Start",
         6,
         {},
         // Level 6's bridge stands 4 zombies on 6 places: its first frame again makes a new
         // list and fills the 2 places left.
         Steps({Frames(5), Dump("before.json"),
                Call("Level_6/Props/ZombieBridge_0", "EnemyBridgeSystem", "Start"), Frames(2),
                Dump("after.json")}),
         [](const O& o) {
             const char* bridge = "Level_6/Props/ZombieBridge_0";
             EXPECT_EQ(O::Fields(o.before, bridge, "EnemyBridgeSystem")["enemyList"].size(), 4u);
             // The list is new and holds only the 2 zombies just added, while the count below
             // finds all 6 bodies, 4 old and 2 new, still standing under the bridge.
             EXPECT_EQ(O::Fields(o.after, bridge, "EnemyBridgeSystem")["enemyList"].size(), 2u);
             EXPECT_EQ(O::Count(o.after, std::string(bridge) + "/ZombieNormal"), 6);
         }},

        // --- traps
        {"SpikePoolSystem.OpenPool",
         13,
         {},
         Steps(
             {Frames(5), Call(kPit, "SpikePoolSystem", "OpenPool"), Wait(0.8), Dump("after.json")}),
         [](const O& o) {
             EXPECT_EQ(O::Fields(o.after, kPit, "SpikePoolSystem")["isOpened"], true);
             // The doors slide apart like a lava pit's; the zombies' pit is not opened.
             EXPECT_EQ(O::Fields(o.after, kPit, "PoolSystem")["isOpened"], false);
             // An empty suffix gives the pit itself. The doors are measured from its z, so moving
             // the pit along the level does not upset the numbers.
             const auto z = [&](const char* door) {
                 return O::Object(o.after, std::string(kPit) + door)["position"][2].get<float>();
             };
             const float pit = z("");
             // Both doors must have finished sliding within the 0.8 s waited, one 3 units to each
             // side of the pit.
             EXPECT_NEAR(z("/FrontDoor"), pit + 3, 1e-3);
             EXPECT_NEAR(z("/RearDoor"), pit - 3, 1e-3);
             // Unlike the doors, the cap is checked at a fixed height, so this number depends on
             // how high the pit stands in the level.
             EXPECT_NEAR(
                 O::Object(o.after, std::string(kPit) + "/Button/Cap")["position"][1].get<float>(),
                 -0.332, 1e-3);
         }},
        {"SpikePoolSystem.ClosePool",
         13,
         {},
         Steps({Frames(5), Call(kPit, "SpikePoolSystem", "OpenPool"), Wait(0.8),
                Call(kPit, "SpikePoolSystem", "ClosePool"), Wait(0.8), Dump("after.json")}),
         [](const O& o) {
             EXPECT_EQ(O::Fields(o.after, kPit, "SpikePoolSystem")["isOpened"], false);
             const auto z = [&](const std::string& part) {
                 return O::Object(o.after, kPit + part)["position"][2].get<float>();
             };
             // Closed, the front door stands 0.81 from the pit's middle against 3 when open. The
             // first wait lets the opening finish, so the second call starts from fully open
             // doors.
             EXPECT_NEAR(z("/FrontDoor"), z("") + 0.81f, 1e-3);
         }},
        {"SpikePoolSystem.DropEnemy",
         13,
         {},
         Steps({Frames(5),
                R"({"do": "set", "object": "Level_13/Props/SlidingSpikePit_0",
                    "component": "SpikePoolSystem", "field": "maxDropCount", "value": 2})",
                Call(kPit, "SpikePoolSystem", "OpenPool"),
                Call(kPit, "SpikePoolSystem", "DropEnemy"), Dump("before.json"),
                Call(kPit, "SpikePoolSystem", "DropEnemy"), Dump("after.json")}),
         [](const O& o) {
             // The set step lowers the limit to 2. The first drop makes the count 1, still under
             // it, and the pit stays open; the second makes it 2, which reaches the limit and
             // closes the pit. The flag changes within the call, with no wait for the doors.
             EXPECT_EQ(O::Fields(o.before, kPit, "SpikePoolSystem")["currentDropCount"], 1);
             EXPECT_EQ(O::Fields(o.before, kPit, "SpikePoolSystem")["isOpened"], true);
             EXPECT_EQ(O::Fields(o.after, kPit, "SpikePoolSystem")["currentDropCount"], 2);
             EXPECT_EQ(O::Fields(o.after, kPit, "SpikePoolSystem")["isOpened"], false);
         }},
        {"FirewallSystem.FireSystem",
         13,
         {},
         Steps({Frames(5), Call("Level_13/Props/FireWallTrap_0", "FirewallSystem", "FireSystem"),
                Wait(0.2), Dump("after.json")}),
         [](const O& o) {
             // Two volleys of the wall's four guns; the button was never pressed.
             EXPECT_EQ(O::Count(o.after, "FireProjectile"), 8);
             EXPECT_EQ(
                 O::Fields(o.after, "Level_13/Props/FireWallTrap_0", "FirewallSystem")["isEnabled"],
                 false);
         }},

        // --- level end
        {"UIManager.OpenLevelEndPanels",
         1,
         {},
         Steps({Frames(5), Call("UIManager", "UIManager", "OpenLevelEndPanels", "[true, 0]"),
                Wait(2.1), Dump("after.json")}),
         [](const O& o) {
             // Both panels must be on once 2.1 s have passed; the level itself was never played,
             // so it is the call that brings them up.
             EXPECT_EQ(O::Object(o.after, "Canvas/PanelDynamicClaim")["active"], true);
             EXPECT_EQ(O::Object(o.after, "Canvas/PanelSuccess")["active"], true);
         }},
        {"UIManager.DynamicBar",
         1,
         {},
         Steps({Frames(5), Call("UIManager", "UIManager", "DynamicBar"), Dump("after.json")}),
         [](const O& o) {
             // The field holds a reference, dumped as the path of the object it points to. That
             // path is then used to look up the label's Text component.
             const std::string flag =
                 O::Fields(o.after, "UIManager", "UIManager")["claimButtonFlagText"];
             const std::string text = O::Fields(o.after, flag, "Text")["text"];
             // Which of the four factors shows depends on where the bar stands at that moment, so
             // any of them passes. The text is printed when none fits.
             EXPECT_TRUE(text == "x3" || text == "x2.5" || text == "x2" || text == "x1.5") << text;
         }},
        {"UIManager.DynamicClaimCallback",
         1,
         {},
         // A won level's claim granted: the gold counts up, is stored and the scene reloads.
         Steps({Frames(5), Call("UIManager", "UIManager", "LevelEnd"), Wait(2.2),
                Call("UIManager", "UIManager", "DynamicClaimCallback", "[1]"), Wait(2.5)}),
         [](const O& o) {
             EXPECT_TRUE(o.Logged({{"kind", "transaction"}, {"source", "claim_x3_reward"}}));
             // Read from the saved store, so the gold was written and not merely counted up on
             // screen. Only its presence is checked, not the amount. The 2.5 s wait leaves time
             // for the counting.
             EXPECT_GT(o.store["GoldCounter"]["value"].get<int>(), 0);
         }},
        {"UIManager.GiveSpecialOfferAfterAds",
         1,
         {},
         Steps({Frames(5), Call("UIManager", "UIManager", "GiveSpecialOfferAfterAds", "[1]"),
                Dump("after.json")}),
         [](const O& o) {
             EXPECT_TRUE(o.Logged({{"name", "RW_SpecialOffer"}}));
             // Giving the offer moves the selection: weapon 3 becomes the selected one, and weapon
             // 0 drops to merely obtained instead of both staying selected.
             EXPECT_EQ(o.store["WeaponItem_3"]["value"], "Selected");
             EXPECT_EQ(o.store["WeaponItem_0"]["value"], "Obtained");
             const std::string ok = O::Fields(o.after, "UIManager", "UIManager")["buttonSpecialOk"];
             EXPECT_EQ(O::Object(o.after, ok)["active"], true);
         }},
        {"SuccessPanelAnimations.TextAnimRoutine",
         1,
         {},
         // The success panel shown and grown in; the routine grows its title in again.
         Steps({Frames(5), Call("UIManager", "UIManager", "OpenLevelEndPanels", "[true, 0]"),
                Wait(3),
                Call("Canvas/PanelSuccess", "SuccessPanelAnimations", "TextAnimRoutine", "[0.125]"),
                Frames(3), Dump("before.json"), Wait(0.5), Dump("after.json")}),
         [](const O& o) {
             // The 3 s wait lets the panel's own opening finish, so a title below 0.9 three frames
             // after the call can only come from the routine starting over. Half a second later it
             // is back at full size.
             EXPECT_LT(O::Object(o.before, "Canvas/PanelSuccess/Title")["scale"][0].get<float>(),
                       0.9);
             EXPECT_FLOAT_EQ(
                 O::Object(o.after, "Canvas/PanelSuccess/Title")["scale"][0].get<float>(), 1);
         }},

        // --- services
        {"KestovaManager.ShowAds",
         1,
         {"--ads", "finish"},
         Steps({Frames(5),
                Call("KestovaManager", "KestovaManager", "ShowAds",
                     R"(["RewardedAds", {"object": "UIManager", "component": "UIManager",
                         "method": "GiveSpecialOfferAfterAds"}])"),
                R"({"do": "until", "event": {"name": "RW_SpecialOffer"}, "timeout": 10})"}),
         [](const O& o) {
             // The reward is handed over as a callback, named by object, component and method. The
             // until step waits for the callback's own event, up to 10 s, so the case does not
             // depend on the length of the video.
             EXPECT_TRUE(o.Logged({{"kind", "rewarded"}, {"name", "finished"}}));
             EXPECT_EQ(o.store["WeaponItem_3"]["value"], "Selected");
         }},
        {"KestovaManager.GameStateEvent",
         1,
         {},
         Steps({Frames(5),
                Call("KestovaManager", "KestovaManager", "GameStateEvent", R"(["Complete", 9])")}),
         [](const O& o) {
             // The state "Complete" is logged as "completed". Level 9 differs from the level being
             // played, 1, which proves that the number comes from the argument.
             EXPECT_TRUE(o.Logged({{"kind", "level"}, {"name", "completed"}, {"level", 9}}));
         }},
        {"KestovaManager.RewardedAdResultCallback",
         1,
         {"--ads", "none"},
         // No video to show: the request is kept and answered by hand.
         Steps(
             {Frames(5), Wait(1),
              Call("KestovaManager", "KestovaManager", "ShowAds",
                   R"(["RewardedAds", {"object": "UIManager", "component": "UIManager",
                         "method": "GiveSpecialOfferAfterAds"}])"),
              Dump("before.json"),
              Call("KestovaManager", "KestovaManager", "RewardedAdResultCallback", R"(["Failed"])"),
              Dump("after.json")}),
         [](const O& o) {
             EXPECT_FALSE(o.Logged({{"kind", "rewarded"}, {"name", "shown"}}));
             // The kept request is answered even though the result is "Failed": the offer is
             // given, RwWatched turns true and the play timer starts again from 0.
             EXPECT_TRUE(o.Logged({{"name", "RW_SpecialOffer"}}));
             EXPECT_EQ(
                 O::Fields(o.before, "RemoteConfigManager", "RemoteConfigManager")["RwWatched"],
                 false);
             EXPECT_EQ(
                 O::Fields(o.after, "RemoteConfigManager", "RemoteConfigManager")["RwWatched"],
                 true);
             EXPECT_GT(
                 O::Fields(o.before, "GameManager", "GameManager")["LevelPlayTimer"].get<float>(),
                 1);
             // Exactly 0, which holds only because no frame runs between the callback and the
             // dump; the next frame could already add to the timer.
             EXPECT_EQ(O::Fields(o.after, "GameManager", "GameManager")["LevelPlayTimer"], 0);
         }},
        {"KestovaManager.InterstitialExpiredCallback",
         1,
         {},
         Steps({Frames(5), Wait(1), Dump("before.json"),
                Call("KestovaManager", "KestovaManager", "InterstitialExpiredCallback"),
                Dump("after.json")}),
         [](const O& o) {
             // The timer must have run past 1 first, or finding it at 0 afterwards would prove
             // nothing.
             EXPECT_GT(
                 O::Fields(o.before, "GameManager", "GameManager")["LevelPlayTimer"].get<float>(),
                 1);
             EXPECT_EQ(O::Fields(o.after, "GameManager", "GameManager")["LevelPlayTimer"], 0);
         }},
        {"KestovaManager.SDKInitialized",
         1,
         // The creative build starts no ad service, so nothing else shows the analytics.
         {"--set", "KestovaManager.KestovaManager.isCreativeBuild=true"},
         Steps({Frames(5), Dump("before.json"),
                Call("KestovaManager", "KestovaManager", "SDKInitialized", R"(["started"])"),
                Dump("after.json")}),
         [](const O& o) {
             // Confirms that the creative build leaves the object off, so its being on after the
             // call is the work of SDKInitialized.
             EXPECT_EQ(O::Object(o.before, "ControllerFirebase")["active"], false);
             EXPECT_EQ(O::Object(o.after, "ControllerFirebase")["active"], true);
         }},
        {"ControllerFirebase.OnImpressionTrackedEvent",
         1,
         {},
         Steps({Frames(5),
                Call("ControllerFirebase", "ControllerFirebase", "OnImpressionTrackedEvent",
                     R"(["unit-1", {"networkName": "Net", "adUnitName": "Unit", "format": "BANNER",
                                    "currency": "EUR", "precision": "exact"}])")}),
         [](const O& o) {
             // One impression must be logged under both names with the same parameters. They are
             // compared whole, so one too many fails as well as one missing. The unit name comes
             // from adUnitName, "Unit", and not from the first argument, "unit-1". The call passes
             // no amount, hence the 0; JSON numbers compare by value, so 0 and 0.0 are equal.
             for (const char* name : {"ad_impression", "custom_ad_impression"})
                 EXPECT_TRUE(o.Logged({{"name", name},
                                       {"params",
                                        {{"ad_platform", "LocalMediation"},
                                         {"ad_source", "Net"},
                                         {"ad_unit_name", "Unit"},
                                         {"ad_format", "BANNER"},
                                         {"value", 0.0},
                                         {"currency", "EUR"},
                                         {"precision", "exact"}}}}))
                     << name;
         }},
    };
    return cases;
}

// All rows run inside one test. The trace adds the operation's name to every failure, as a line
// number alone would not tell which row it came from when the failing line is shared.
TEST(AppScriptedOperations, EachOperationCalledFromAScenarioDoesItsJob) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.operation);
        const Outcome o = RunCase(c);
        // EXPECT and not ASSERT, which would leave the test and skip every later case. After a
        // failed run the check is skipped, since its dumps may never have been written.
        EXPECT_EQ(o.run.status, 0) << o.run.err;
        if (o.run.status == 0) c.check(o);
    }
}

}  // namespace
}  // namespace hl::test
