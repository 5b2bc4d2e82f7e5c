// The language of the player's texts: --lang, else the system locale when the texts have it,
// else Chinese; the data's texts and the code's come out in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AppFixture.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// The environment's locale for the runs of one test, put back after it.
class Locale {
  public:
    Locale() {
        for (const char* name : kNames)
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    }
    ~Locale() {
        Set({});
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    // LANG as given, the others unset.
    void Set(const std::optional<std::string>& lang) {
        for (const char* name : kNames) unsetenv(name);
        if (lang) setenv("LANG", lang->c_str(), 1);
    }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

std::string TextOf(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = DumpedObject(dump, path);
    return o ? (*o)["components"]["Text"]["text"].get<std::string>() : "(no " + path + ")";
}

class LanguageTest : public AppTest {
  protected:
    // The game's scene after its start button is pressed: the texts of the data files and the
    // level label the game writes.
    nlohmann::json Started(const std::vector<std::string>& extra) {
        WriteFile(dir_ / "start.json", R"({"steps": [
            {"do": "frames", "count": 3},
            {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
            {"do": "frames", "count": 1}]})");
        std::vector<std::string> args{"--headless",     "--save-dir",       SaveDir(),
                                      "--script",       Path("start.json"), "--dump-state",
                                      Path("dump.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = RunHordeline(args, dir_.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadDump("dump.json");
    }
    Locale locale;
};

TEST_F(LanguageTest, TheOptionOrElseTheLocaleChoosesAndChineseIsTheDefault) {
    struct Case {
        std::optional<std::string> lang;  // LANG
        std::vector<std::string> args;
        const char* start;
        const char* level;
    } cases[] = {
        {std::nullopt, {}, "开始", "关卡1"},
        {"C.UTF-8", {}, "开始", "关卡1"},
        {"de_DE.UTF-8", {}, "开始", "关卡1"},  // not a language of the texts
        {"en_GB.UTF-8", {}, "Play", "Level 1"},
        {"zh_CN.UTF-8", {}, "开始", "关卡1"},
        {"zh_CN.UTF-8", {"--lang", "en"}, "Play", "Level 1"},
        {"en_US.UTF-8", {"--lang", "zh"}, "开始", "关卡1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.value_or("(no locale)") + " " + (c.args.empty() ? "" : c.args.back()));
        locale.Set(c.lang);
        const nlohmann::json dump = Started(c.args);
        EXPECT_EQ(TextOf(dump, "Canvas/PanelMain/ButtonStart/Label"), c.start);
        EXPECT_EQ(TextOf(dump, "Canvas/PanelGame/LevelTextParent/LevelText"), c.level);
    }
}

TEST_F(LanguageTest, EnglishIsCompleteAndAnUnknownLanguageIsRefused) {
    locale.Set(std::nullopt);
    const nlohmann::json dump = Started({"--lang", "en"});
    EXPECT_EQ(TextOf(dump, "Canvas/DragHint/Hint/Label"), "Drag left and right to steer");
    EXPECT_EQ(TextOf(dump, "Canvas/PanelPause/Title"), "Paused");
    EXPECT_EQ(TextOf(dump, "Canvas/PanelPause/ButtonQuit/Label"), "Quit");
    EXPECT_EQ(TextOf(dump, "Canvas/PanelSettings/Title"), "Settings");
    // No text the player can see is left in Chinese.
    for (const auto& o : dump["objects"]) {
        if (!o["components"].contains("Text")) continue;
        const std::string text = o["components"]["Text"]["text"];
        for (unsigned char ch : text) EXPECT_LT(ch, 0xE3) << o["path"] << ": " << text;
    }

    const RunResult r = Game({"--lang", "fr", "--frames", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("--lang: fr: "));
    EXPECT_THAT(r.err, HasSubstr("has no language 'fr' (it has zh, en)"));
}

}  // namespace
}  // namespace hl::test
