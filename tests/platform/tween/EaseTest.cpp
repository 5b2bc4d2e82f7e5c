/*
 * Checks EaseValue in two ways: at sample points along the curves against the table, and at both
 * ends for every value from 0 to kEaseCount - 1. The samples pin the shape, while the sweep pins
 * what callers rely on whichever curve they pick.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace hl {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    // May lie outside 0 to 1, as the Back and Elastic curves overshoot. For example, OutQuad at
    // 0.25 is 1 - 0.75 * 0.75 = 0.4375.
    float expected;
};

// Values worked out by hand from the textbook formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.6f, 0.2f},
    {Ease::OutCirc, 0.4f, 0.8f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(EaseTest, CurvesMatchTheirFormulas) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    // The cast needs the Ease values to run from 0 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // Compared exactly, since a near miss here would leave a finished tween beside its target.
        EXPECT_EQ(EaseValue(e, 0), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << i;
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 2), 1.0f) << i;
        // No curve jumps: close to the ends it is close to the end values.
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f) << i;
        // The 0.01 leaves room for steep ends: InCirc is already about sqrt(2e-6) = 0.0014 away
        // from 1 here.
        EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.0f, 0.01f) << i;
    }
}

}  // namespace
}  // namespace hl
