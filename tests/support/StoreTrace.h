#pragma once
// Reads the write trace of SqliteStore::SetWriteTrace and replays it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace hl::test {

struct TraceLine {
    std::string phase;  // try, ok or fail
    uint64_t n = 0;     // shared by the lines of one write
    std::string kind;   // int, real, text or delete
    std::string key;
    std::string value;  // unescaped; empty for delete
};

// One line without its newline; nothing when it is not a well-formed trace line.
std::optional<TraceLine> ParseTraceLine(std::string_view line);

// What a store holds, in the trace's words: key -> "kind value".
using StoreImage = std::map<std::string, std::string>;
StoreImage ImageOf(const KeyValueStore& store);

// The entry a write leaves (nothing after a delete).
std::optional<std::string> ValueAfter(const TraceLine& write);
void Apply(StoreImage& image, const TraceLine& write);

}  // namespace hl::test
