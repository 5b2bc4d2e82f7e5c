/*
 * Gives a test what it needs to judge an installed game: the paths an install must hold, a search
 * for outside tools, the install itself and a run cut off from the build tree's data. The
 * functions share no state; a test installs or unpacks a tree, checks its files, then runs the
 * program in it. Install and run both go through RunProgram.
 */
#include "InstalledGame.h"

#include <cstdlib>
#include <sstream>

namespace hl::test {

namespace fs = std::filesystem;

std::vector<std::string> InstalledFiles() {
    std::vector<std::string> files{"bin/hordeline",
                                   "games/hordeline",
                                   "share/hordeline/scenes/game.json",
                                   "share/hordeline/levels/level_01.json",
                                   "share/hordeline/demos/engine.json",
                                   "share/hordeline/services.json",
                                   std::string("share/applications/") + kAppId + ".desktop",
                                   std::string("share/metainfo/") + kAppId + ".metainfo.xml",
                                   "share/man/man6/hordeline.6.gz",
                                   "share/doc/hordeline/copyright",
                                   "share/doc/hordeline/changelog.gz"};
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        files.push_back("share/icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png");
    }
    return files;
}

std::string FindTool(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::error_code ec;
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / tool;
        // An empty PATH entry would make the candidate relative to the current folder, so it is
        // skipped. With ec, a folder that cannot be read counts as no match instead of throwing.
        if (!folder.empty() && fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

std::string InstallInto(const fs::path& prefix) {
    const RunResult r =
        RunProgram(HORDELINE_CMAKE, {"--install", HORDELINE_BUILD_DIR, "--prefix", prefix.string()});
    return r.status == 0 ? "" : "cmake --install failed (" + std::to_string(r.status) + "): " +
                                    r.out + r.err;
}

RunResult RunOutOfReach(const fs::path& program, const std::vector<std::string>& args,
                        const fs::path& workDir) {
    // Holds only while workDir has no folder of this name.
    return RunProgram(program.string(), args, workDir,
                      {"HORDELINE_DATA=" + (workDir / "no-such-folder").string()});
}

}  // namespace hl::test
