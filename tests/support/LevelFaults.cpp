/*
 * Checks that the level builder refuses broken levels and names the right place. Each fault swaps
 * one piece of text in a fresh copy of the sound level, and one reported error must match in file,
 * pointer and words together.
 */
#include "support/LevelFaults.h"

#include <gtest/gtest.h>

#include "platform/data/LevelBuilder.h"

namespace hl::test {

void ExpectLevelFaults(const std::string& level, const std::vector<LevelFault>& faults,
                       const LevelKindRegistry& kinds, const std::string& file) {
    for (const LevelFault& f : faults) {
        std::string text = level;
        // The first occurrence is the one replaced, so `from` must be long enough to hit the
        // intended place.
        const size_t at = text.find(f.from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << f.from << " in the level";
            continue;
        }
        text.replace(at, std::string(f.from).size(), f.to);
        Json root;
        std::string error;
        // The broken copy must still be valid JSON, so that the refusal comes from the builder and
        // not the parser.
        ASSERT_TRUE(ParseJson(text, root, error)) << f.to << ": " << error;
        DataErrors errors;
        DataErrorLog log(errors);
        LevelExpansion out;
        EXPECT_FALSE(ExpandLevel(root, file, out, log, {}, kinds)) << f.to;
        bool found = false;
        for (const DataError& e : errors)
            found |= e.file == file && e.pointer == f.pointer &&
                     e.message.find(f.words) != std::string::npos;
        EXPECT_TRUE(found) << f.to << ": got "
                           << (errors.empty() ? "nothing" : errors[0].ToString());
    }
}

}  // namespace hl::test
