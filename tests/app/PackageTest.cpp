// The Debian package CPack makes of the built tree: what it holds, what it depends on instead of
// carrying, what lintian says of it, and the game unpacked from it playing from another folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "InstalledGame.h"
#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(AppPackage, DebDependsOnDebiansLibrariesAndPlaysUnpacked) {
    std::string missing;
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "file", "lintian"})
        if (FindTool(tool).empty()) missing += std::string(" ") + tool;
    if (!missing.empty())
        GTEST_SKIP() << "missing" << missing
                     << " (scripts/install-deps.sh installs dpkg-dev, file and lintian)";

    TempDir dir;
    RunResult r = RunProgram(HORDELINE_CPACK, {"--config", HORDELINE_BUILD_DIR "/CPackConfig.cmake",
                                               "-B", dir.Path().string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << r.out;
    EXPECT_THAT(deb.filename().string(), ::testing::StartsWith("hordeline_"));

    r = RunProgram("dpkg-deb", {"--field", deb.string(), "Package", "Section", "Depends"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Package: hordeline\n"));
    EXPECT_THAT(r.out, HasSubstr("Section: games\n"));
    for (const char* dependency : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libbullet", "librecast",
                                   "libsqlite3-0", "fonts-dejavu-core", "fonts-wqy-microhei"})
        EXPECT_THAT(r.out, HasSubstr(dependency));

    r = RunProgram("dpkg-deb", {"--contents", deb.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& file : InstalledFiles())
        EXPECT_THAT(r.out, HasSubstr("./usr/" + file)) << file;
    // The libraries come from their own packages.
    EXPECT_THAT(r.out, Not(::testing::ContainsRegex("\\.so(\\.[0-9]+)*\n")));

    // Nothing worse than a warning; the one expected is the program in /usr/bin beside its
    // name in /usr/games.
    r = RunProgram("lintian", {"--fail-on", "error", deb.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr("E: ")));

    const fs::path root = dir / "root";
    r = RunProgram("dpkg-deb", {"--extract", deb.string(), root.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    r = RunOutOfReach(root / "usr" / "games" / "hordeline",
                      {"--headless", "--levels", "1", "--save-dir", "save"}, elsewhere);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("level 1: "));
}

}  // namespace
}  // namespace hl::test
