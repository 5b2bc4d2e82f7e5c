// The one gate rule: which names are gates, and the crowd each makes, including the names on
// which the crowd, the level builder and the autoplay driver once disagreed.
#include <gtest/gtest.h>

#include <string>

#include "game/level/GateRule.h"
#include "game/level/LevelBounds.h"

namespace hl {
namespace {

TEST(GateRule, NamesAndCrowds) {
    constexpr int kNone = -1;  // not a gate
    const struct {
        const char* name;
        int count;
        int after;        // the crowd after the gate, or kNone
        bool inALevel;    // a level may place it
        const char* why;  // part of the reason when a level may not
    } cases[] = {
        {"Multiply_3", 7, 21, true, ""},
        {"Add_12", 7, 19, true, ""},
        {"Divide_3", 10, 3, true, ""},
        {"Divide_2", 7, 3, true, ""},  // truncated, not 3.5
        {"Add_5_left", 1, 6, true, ""},
        {"Multiply_007", 2, 14, true, ""},
        {"Add_0", 5, 5, true, ""},
        {"Multiply_0", 4, 0, false, "out of range"},
        {"Multiply_1", 6, 6, true, ""},
        {"Divide_0", 5, 5, false, "divide the crowd by zero"},  // the crowd stays as it is
        {"Divide_0", 0, 0, false, "divide the crowd by zero"},
        // Kept to what a crowd can hold, and past a level's range.
        {"Multiply_999999999", 7, kMaxCrowd, false, "out of range"},
        {"Multiply_10", 60, kMaxCrowd, true, ""},
        {"Add_100", 450, kMaxCrowd, true, ""},
        {"Add_101", 7, 108, false, "Add_n from 0 to 100"},
        {"Divide_10", 7, 0, true, ""},
        {"Divide_11", 7, 0, false, "Multiply_n and Divide_n take n from 1 to 10"},
        {"Multiply_-3", 7, kNone, false, "does not read"},
        {"Add_-3", 7, kNone, false, "does not read"},
        {"Multiply_+3", 7, kNone, false, "does not read"},
        {"_3", 7, kNone, false, "does not read"},
        {"Multiply_", 7, kNone, false, "does not read"},
        {"Multiply_x2", 7, kNone, false, "does not read"},
        {"Multiply_1234567890", 7, kNone, false, "does not read"},
        {"Door", 7, kNone, false, "does not read"},
        {"Gun_2", 7, kNone, false, "unknown gate kind 'Gun'"},
        {"Subtract_2", 7, kNone, false, "unknown gate kind 'Subtract'"},
    };
    for (const auto& c : cases) {
        const std::optional<Gate> gate = ReadGate(c.name);
        EXPECT_EQ(gate ? ApplyGate(*gate, c.count) : kNone, c.after) << c.name << " on " << c.count;
        std::string why;
        EXPECT_EQ(ReadLevelGate(c.name, why).has_value(), c.inALevel) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

TEST(GateRule, PickupsReadAsKindAndNumber) {
    const std::optional<TrackName> gun = ReadTrackName("Gun_3_left");
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->kind, "Gun");
    EXPECT_EQ(gun->n, 3);
    EXPECT_FALSE(ReadTrackName("Gun_-1"));
    EXPECT_FALSE(ReadTrackName("Gun"));
}

}  // namespace
}  // namespace hl
