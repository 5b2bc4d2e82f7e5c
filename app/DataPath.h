#pragma once
#include <string>
#include <vector>

namespace hl {

// A data file named relative to the project ("data/scenes/game.json") is looked for in the
// current folder, then beside the build folder (the executable's folder's parent), then in the
// source tree, so the game and its tests run from any folder. An absolute path is used as is.
// Returns the first candidate that exists, else the path as given.
std::string FindDataFile(const std::string& path);

// The folders a relative path is tried against, in order (for messages).
std::vector<std::string> DataSearchFolders();

}  // namespace hl
