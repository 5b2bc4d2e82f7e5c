#pragma once
// A test scene on a stepped clock: time, chance and the current scene start fresh for each test,
// the game's texts, layer names and art are installed, and scenes load from JSON text, failing
// the test with the data errors if they do not load.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/TemplateLibrary.h"

namespace hl {
class StringTable;
}

namespace hl::test {

// The game's texts (data/strings.json) in a language, read once; SceneFixture installs them in
// Chinese, the game's default, for every test.
const StringTable& ShippedStrings(const std::string& language = "zh");

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs n frames of 1/60 s.
    void Step(int frames = 1);

    // Loads a scene file's text into scene, with the templates loaded so far. On errors, adds
    // a test failure listing them and returns false: ASSERT_TRUE(Load(...)).
    bool Load(std::string_view json, const std::string& fileName = "test.json");
    // Loads template files into templates; failures as for Load.
    bool LoadTemplates(const std::vector<std::string>& files);
    // The game's own scene, data/scenes/game.json, with its templates, then `frames` frames
    // (the game's types must be registered). When `from` is given, that text of the file is
    // replaced by `to` first, as the command line's --set would switch a value; the test fails
    // if the file does not hold it.
    void LoadShippedScene(int frames, const std::string& from = "", const std::string& to = "");

    // Destroyed in this order: the scene first, then the templates it may refer to.
    TemplateLibrary templates;
    Scene scene;
};

// A path below the source tree ("data/scenes/game.json").
std::string SourcePath(const std::string& path);

// "file: /pointer: message" lines, one per error.
std::string Describe(const DataErrors& errors);

}  // namespace hl::test
