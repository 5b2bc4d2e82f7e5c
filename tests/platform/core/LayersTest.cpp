/*
 * Checks the table that ties layer numbers to names, the masks built from it and the errors
 * Register throws. The table outlives a test, so the tests register under names of their own and
 * on separate numbers, 30 and 29.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Layers.h"

namespace hl {
namespace {

TEST(LayerMask, TheEngineNamesOnlyItsOwnLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Unnamed layers read as an empty string, yet looking up that string must not find one of
    // them.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST(LayerMask, ARegisteredNameIsALayerAndAMaskBit) {
    LayerMask::Register(30, "LayersTest.Thirty");
    LayerMask::Register(30, "LayersTest.Thirty");  // again, as it is: nothing changes
    EXPECT_EQ(LayerMask::NameToLayer("LayersTest.Thirty"), 30);
    EXPECT_EQ(LayerMask::LayerToName(30), "LayersTest.Thirty");
    // The unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"LayersTest.Thirty", "UI", "NoSuchLayer"}), (1 << 30) | (1 << 5));
}

TEST(LayerMask, AClashingOrBadRegistrationIsRefusedSayingWhy) {
    LayerMask::Register(29, "LayersTest.TwentyNine");
    struct Case {
        int layer;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {29, "LayersTest.Other",
         "layer 29 is already named \"LayersTest.TwentyNine\", not "
         "\"LayersTest.Other\""},
        {28, "LayersTest.TwentyNine", "\"LayersTest.TwentyNine\" already names layer 29"},
        {28, "UI", "\"UI\" already names layer 5"},
        {32, "LayersTest.Far", "layer 32 is not in 0..31"},
        {-1, "LayersTest.Far", "layer -1 is not in 0..31"},
        {28, "", "layer 28 is given an empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            LayerMask::Register(c.layer, c.name);
            // Reached only when Register did not throw; it marks the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Three cases tried layer 28 and one tried to rename 29, and a refusal must leave both as they
    // were.
    EXPECT_EQ(LayerMask::LayerToName(28), "");
    EXPECT_EQ(LayerMask::LayerToName(29), "LayersTest.TwentyNine");
}

}  // namespace
}  // namespace hl
