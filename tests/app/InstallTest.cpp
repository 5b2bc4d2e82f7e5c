// The game installed under a temporary prefix: every file in its place, and every command
// playing or checking the installed data from another folder, with no way back to the trees it
// was built from.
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

// Installs the game afresh for each test under a temporary prefix, with a separate folder to start
// commands from. The tests then run the installed program there, run a lone copy of it, check the
// desktop metadata, and uninstall. As each test has its own prefix, one may add or remove files
// without disturbing the others.
class AppInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        // InstallInto returns its error as text, empty on success. A fatal failure in SetUp keeps
        // the test body from running on a partial install.
        const std::string error = InstallInto(prefix_);
        ASSERT_EQ(error, "");
        fs::create_directory(elsewhere_);
    }

    fs::path Program() const { return prefix_ / "bin" / "hordeline"; }

    // Must stay declared before the two paths below: members are initialised in declaration order,
    // and both paths are built from it.
    TempDir dir_;
    fs::path prefix_ = dir_ / "prefix";
    fs::path elsewhere_ = dir_ / "elsewhere";
};

TEST_F(AppInstall, EveryCommandPlaysFromAnotherFolderWithTheBuildTreeOutOfReach) {
    for (const std::string& file : InstalledFiles())
        EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
    // equivalent asks whether both names lead to the same file, so a second copy of the program
    // would fail.
    EXPECT_TRUE(fs::equivalent(prefix_ / "games" / "hordeline", Program()));
    // Icons are the size their folder says.
    for (int size : {16, 48, 512}) {
        const std::string side = std::to_string(size);
        const std::string png = ReadFile(prefix_ / "share/icons/hicolor" / (side + "x" + side) /
                                         "apps" / (std::string(kAppId) + ".png"));
        // A PNG starts with an 8-byte signature and the header chunk's length and type, 4 bytes
        // each. Width follows at bytes 16 to 19 and height at 20 to 23, hence at least 24 bytes.
        ASSERT_GE(png.size(), 24u);
        // The cast keeps bytes of 128 and above from turning negative where char is signed.
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(png[i]); };
        // Big-endian: a width of 512 is stored as 0, 0, 2, 0, and 2 << 8 is 512.
        EXPECT_EQ((byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)), size);
        EXPECT_EQ((byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23)), size);
    }
#ifndef HORDELINE_SANITIZED
    // The sanitizers record source file names of their own; the ordinary build checks this.
    const std::string binary = ReadFile(Program());
    // An absolute path compiled into the program would be a way back to the source or build tree.
    EXPECT_EQ(binary.find(HORDELINE_SOURCE_DIR), std::string::npos);
    EXPECT_EQ(binary.find(HORDELINE_BUILD_DIR), std::string::npos);
#endif

    WriteFile(elsewhere_ / "script.json",
              R"({"steps": [{"do": "frames", "count": 30}, {"do": "dump", "file": "dump.json"}]})");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each case that plays with a save folder names its own, so none starts from progress another
    // left.
    const Case cases[] = {
        {{"--headless", "--levels", "1", "--save-dir", "save"}, "level 1: "},
        {{"validate"}, "no errors"},
        {{"--headless", "--scene", "data/demos/engine.json", "--seconds", "2", "--save-dir",
          "demo-save"},
         ""},
        {{"--headless", "--script", "script.json", "--save-dir", "script-save"}, ""},
        {{"sim", "--levels", "1-1", "--runs", "1"}, "    1     1"},
        {{"soak", "--levels", "1"}, "1/1 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult r = RunOutOfReach(Program(), c.args, elsewhere_);
        EXPECT_EQ(r.status, 0) << r.err;
        // The streams are joined because the text may come on either one.
        EXPECT_THAT(r.out + r.err, HasSubstr(c.says));
        EXPECT_THAT(r.err, Not(HasSubstr(HORDELINE_SOURCE_DIR)));
    }
    // The script and the first case name these with relative paths, so finding them here shows
    // they resolve against the folder the command started in.
    EXPECT_TRUE(fs::exists(elsewhere_ / "dump.json"));
    EXPECT_TRUE(fs::exists(elsewhere_ / "save" / "save.db"));
}

TEST_F(AppInstall, ACopyOfTheProgramAloneFindsItsDataOnlyThroughHordelineData) {
    // Only the executable is copied, so the installed share/hordeline is not beside it.
    const fs::path lone = dir_ / "lone" / "hordeline";
    fs::create_directories(lone.parent_path());
    fs::copy_file(Program(), lone);
    const std::vector<std::string> play{"--headless", "--levels", "1", "--save-dir", "save"};

    RunResult r = RunProgram(lone.string(), play, elsewhere_, {"HORDELINE_DATA="});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("the game's data is missing"));
    EXPECT_THAT(r.err, HasSubstr("set HORDELINE_DATA"));
    // Nothing on standard output: the run stops before any level is reported.
    EXPECT_EQ(r.out, "");

    r = RunOutOfReach(lone, play, elsewhere_);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr((elsewhere_ / "no-such-folder").string()));

    // The same lone copy now plays, so the data folder was all it lacked. This run also leaves the
    // save folder that the store command lists next.
    r = RunProgram(lone.string(), play, elsewhere_,
                   {"HORDELINE_DATA=" + (prefix_ / "share" / "hordeline").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("level 1: "));

    // The store needs no data.
    r = RunProgram(lone.string(), {"store", "list", "--save-dir", "save"}, elsewhere_,
                   {"HORDELINE_DATA="});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(AppInstall, MenuEntryAndAppStreamMetadataValidate) {
    const std::string desktop = FindTool("desktop-file-validate");
    const std::string appstream = FindTool("appstreamcli");
    if (desktop.empty() || appstream.empty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (scripts/install-deps.sh "
                        "installs desktop-file-utils and appstream)";
    RunResult r = RunProgram(
        desktop, {(prefix_ / "share/applications" / (std::string(kAppId) + ".desktop")).string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The validator can print hints and still exit with 0, so its output must be empty as well.
    EXPECT_EQ(r.out + r.err, "");
    // --no-net keeps the result from depending on a network connection.
    r = RunProgram(appstream,
                   {"validate", "--no-net",
                    (prefix_ / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(AppInstall, UninstallRemovesEveryInstalledFileAndKeepsWhatElseIsThere) {
    // Placed in share, which also holds the game's files, so removing that whole folder would be
    // caught.
    WriteFile(prefix_ / "share" / "keep.txt", "not the game's");
    const RunResult r = RunProgram(HORDELINE_SOURCE_DIR "/scripts/uninstall.sh",
                                   {HORDELINE_BUILD_DIR, prefix_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Directories left behind are accepted, but no file except keep.txt; the game's own data
    // folder must be gone altogether, as checked below.
    for (const auto& entry : fs::recursive_directory_iterator(prefix_))
        EXPECT_TRUE(entry.is_directory() || entry.path() == prefix_ / "share" / "keep.txt")
            << entry.path();
    EXPECT_FALSE(fs::exists(prefix_ / "share" / "hordeline"));
}

}  // namespace
}  // namespace hl::test
