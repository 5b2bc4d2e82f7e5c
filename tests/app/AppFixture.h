#pragma once
// A temporary save folder and scene per test, and the executable run against them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {

// A small scene of the demo components: a spinning object with a child, and a spawner of a
// template, so the dump depends on time and on the seed.
inline constexpr const char* kTemplates = R"({"templates": [
  {"name": "Crate", "children": [{"name": "Lid", "position": [0, 0.5, 0]}]}
]})";
inline constexpr const char* kScene = R"({"templates": ["templates.json"], "objects": [
  {"name": "Spinner", "components": {"Spin": {"degreesPerSecond": [0, 90, 0]}},
   "children": [{"name": "Arm", "position": [1, 0, 0]}]},
  {"name": "Spawner", "position": [0, 0, 5],
   "components": {"Spawner": {"prefab": {"template": "Crate"}, "interval": 0.25,
                              "lifetime": 1, "spread": 3}}}
]})";

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        WriteFile(dir_ / "templates.json", kTemplates);
        WriteFile(dir_ / "scene.json", kScene);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string SaveDir() const { return Path("save"); }
    std::string ScenePath() const { return Path("scene.json"); }

    // A headless game run on the test's scene and save folder.
    RunResult Game(std::vector<std::string> args) const {
        std::vector<std::string> all{"--headless", "--save-dir", SaveDir(), "--scene", ScenePath()};
        all.insert(all.end(), args.begin(), args.end());
        return RunHordeline(all, dir_.Path());
    }

    RunResult Store(std::vector<std::string> args) const {
        args.insert(args.begin(), "store");
        args.push_back("--save-dir");
        args.push_back(SaveDir());
        return RunHordeline(args);
    }

    // The store's entries as JSON, through `hordeline store list`.
    nlohmann::json StoredEntries() const {
        RunResult r = Store({"list"});
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }

    nlohmann::json ReadDump(const std::string& name) const {
        return nlohmann::json::parse(ReadFile(dir_ / name));
    }

    TempDir dir_;
};

// The dump entry of the object at `path`, or null.
inline const nlohmann::json* DumpedObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

inline int CountDumped(const nlohmann::json& dump, const std::string& path) {
    int n = 0;
    for (const auto& o : dump["objects"]) n += o["path"] == path;
    return n;
}

}  // namespace hl::test
