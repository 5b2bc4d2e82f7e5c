#pragma once
#include <string>
#include <vector>

namespace hl {

// The game's data (scenes/, templates/, levels/, audio/, services.json) is read from the first
// of these folders that exists:
//   1. share/hordeline beside the program's folder: an installed game (P/bin/../share/hordeline);
//   2. $HORDELINE_DATA, when set;
//   3. data/ in the program's folder: the build tree links it to the source tree's data.
// No source path is compiled in, so an installed or copied program looks only there.
std::vector<std::string> DataSearchFolders();

// The first of DataSearchFolders() that exists ("data" when that is the current folder's data/),
// or empty when none does.
std::string DataFolder();

// Why no data folder was found, naming every folder looked in (for the error message).
std::string NoDataFolderMessage();

// A path of the game's data as written from the project root ("data/scenes/game.json") is
// found in DataFolder(); any other relative path, or one missing from the data folder, is the
// player's own and is used as given, from the current folder. An absolute path is used as is.
std::string FindDataFile(const std::string& path);

}  // namespace hl
