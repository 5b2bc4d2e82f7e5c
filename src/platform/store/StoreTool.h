#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace hl {

// One `hordeline store ...` command, already parsed.
struct StoreToolRequest {
    std::string action{};  // list | get | set | delete
    std::string key{};     // for get, set and delete
    std::string folder{};  // the save folder; empty means SqliteStore::DefaultFolder()
    // For set, exactly one of these. The caller rejects an --int outside the int32 range before
    // filling intValue, so that a value is never silently wrapped; realValue must fit a float.
    std::optional<int> intValue{};
    std::optional<double> realValue{};
    std::optional<std::string> textValue{};
};

// Runs the request against the SQLite store. list and get print JSON on `out`; messages go to
// `err`. Exit status: 0 done, 1 the key is absent or the write failed, 2 a bad request, an
// unusable save folder, or (set and delete) a game running on the folder. list and get work
// while a game runs and make no folder or file where there is no store. A damaged store is
// reported on `err` and replaced, as the game does; while a game holds the folder, list and get
// leave it where it is and exit 2 after reporting it.
int RunStoreTool(const StoreToolRequest& request, std::ostream& out, std::ostream& err);

}  // namespace hl
