#pragma once
// The game as a player gets it: installed from the build tree under a temporary prefix, or
// unpacked from its package, and played from a folder of its own with the build and source
// trees out of reach.
#include <filesystem>
#include <string>
#include <vector>

#include "RunHordeline.h"

namespace hl::test {

inline constexpr const char* kAppId = "org.hordeline.Hordeline";

// The files every install holds, relative to its prefix.
std::vector<std::string> InstalledFiles();

// The full path of `tool` found in PATH, or empty.
std::string FindTool(const std::string& tool);

// `cmake --install` of the build tree into `prefix`; empty when it worked, else what it said.
std::string InstallInto(const std::filesystem::path& prefix);

// Runs `program args...` in `workDir` with HORDELINE_DATA pointing at a folder that does not
// exist, so only the program's own place can lead it to its data.
RunResult RunOutOfReach(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::filesystem::path& workDir);

}  // namespace hl::test
