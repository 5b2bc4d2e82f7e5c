#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the progress of its value.
// The usual Penner family; every curve gives 0 at 0 and 1 at 1, and Back and Elastic leave
// [0, 1] in between (Back overshoots by the classic 1.70158).
namespace hl {

enum class Ease : int {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// One past the last curve, for loops over all of them.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress at t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace hl
