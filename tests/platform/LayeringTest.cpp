// The layers that the build cannot enforce on its own: game code sees the outside libraries'
// headers through the system include folder, and nothing stops an engine file from naming a game
// header until it is compiled against the game. Each include line is checked against the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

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
        const bool allowed = inc.angled ? IsStandardHeader(inc.path)
                                        : StartsWith(inc.path, "platform/") ||
                                              StartsWith(inc.path, "game/");
        EXPECT_TRUE(allowed) << inc.file << ":" << inc.line << ": game code includes "
                             << (inc.angled ? "<" : "\"") << inc.path
                             << (inc.angled ? ">" : "\"")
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

}  // namespace
}  // namespace hl
