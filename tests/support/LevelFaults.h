#pragma once
// Broken copies of a sound compact level, each of which the level builder must refuse naming
// the fault's place.
#include <string>
#include <vector>

#include "platform/data/LevelKinds.h"

namespace hl::test {

struct LevelFault {
    const char* from;     // text of the sound level
    const char* to;       // what replaces it
    const char* pointer;  // where the fault is reported
    const char* words;    // part of its message
};

// Expands each broken copy of `level` as `file` with `kinds`, expecting it refused with its
// fault among the errors.
void ExpectLevelFaults(const std::string& level, const std::vector<LevelFault>& faults,
                       const LevelKindRegistry& kinds, const std::string& file = "t.json");

}  // namespace hl::test
