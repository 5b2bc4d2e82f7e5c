// The layers that the build cannot enforce on its own: game code sees the outside libraries'
// headers through the system include folder, and nothing stops an engine file from naming a game
// header until it is compiled against the game, or from writing the game's names in its own
// code. Each include line is checked against the rule, and the engine's text against the names
// the game registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/level/LevelKinds.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/LevelKinds.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

struct Include {
    std::string file;
    int line;
    bool angled;       // <...> rather than "..."
    std::string path;  // what is included
};

std::vector<Include> IncludesUnder(const std::string& folder) {
    using test::SourcePath;
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath(folder))) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, includeLine))
                found.push_back({entry.path().string(), n, m[1] == "<", m[2].str()});
        }
    }
    return found;
}

// Standard library headers have no folder and no extension (<vector>, <string_view>).
bool IsStandardHeader(const std::string& path) {
    return path.find('/') == std::string::npos && path.find('.') == std::string::npos;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

TEST(LayeringTest, GameCodeIncludesOnlyTheEngineAndTheStandardLibrary) {
    const auto includes = IncludesUnder("src/game");
    ASSERT_FALSE(includes.empty());
    for (const auto& inc : includes) {
        const bool allowed =
            inc.angled ? IsStandardHeader(inc.path)
                       : StartsWith(inc.path, "platform/") || StartsWith(inc.path, "game/");
        EXPECT_TRUE(allowed) << inc.file << ":" << inc.line << ": game code includes "
                             << (inc.angled ? "<" : "\"") << inc.path << (inc.angled ? ">" : "\"")
                             << "; reach libraries through a src/platform header";
    }
}

TEST(LayeringTest, EngineCodeNeverIncludesGameCode) {
    const auto includes = IncludesUnder("src/platform");
    ASSERT_FALSE(includes.empty());
    for (const auto& inc : includes)
        EXPECT_FALSE(!inc.angled && StartsWith(inc.path, "game/"))
            << inc.file << ":" << inc.line << ": the engine includes \"" << inc.path << "\"";
}

// Every name the game registers: its component types, and the groups and objects its level
// item kinds add to a level.
std::set<std::string> GameNames() {
    TypeRegistry engine, game;
    RegisterPlatformTypes(engine);
    RegisterGameTypes(game);
    std::set<std::string> names;
    for (const TypeInfo* t : game.Types())
        if (!engine.Find(t->name)) names.insert(t->name);
    LevelKindRegistry kinds;
    RegisterLevelKinds(kinds);
    for (const auto& g : kinds.groups()) names.insert(g.name);
    for (const LevelFinishMark& m : kinds.finishMarks()) {
        names.insert(m.object);
        names.insert(m.templateName);
    }
    return names;
}

TEST(LayeringTest, EngineCodeNamesNoGameType) {
    const std::set<std::string> names = GameNames();
    ASSERT_GT(names.count("DoorSystem"), 0u);
    ASSERT_GT(names.count("EnemySpawners"), 0u);
    // A name the game also uses for another reason: "Bullet" is the physics library.
    const std::map<std::string, std::set<std::string>> elsewhere = {{"Bullet", {"*"}}};
    const std::filesystem::path root = test::SourcePath("src/platform");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (const std::string& name : names) {
            if (body.find(name) == std::string::npos) continue;
            if (const auto it = elsewhere.find(name);
                it != elsewhere.end() && (it->second.count("*") || it->second.count(file)))
                continue;
            const std::regex word("\\b" + name + "\\b");
            EXPECT_FALSE(std::regex_search(body, word))
                << "src/platform/" << file << " names the game's " << name
                << "; the game registers what the engine needs to know";
        }
    }
}

}  // namespace
}  // namespace hl
