#include "platform/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

Vector3 ClampLength(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

// Where swing i of n heads, as an offset from the start value.
Vector3 SwingTarget(const Vector3& punch, float strength, int n, float elasticity, int i) {
    if (i == 0) return punch;
    if (i == n - 1) return Vector3(0);
    const float left = strength * (1 - static_cast<float>(i) / static_cast<float>(n));
    return i % 2 ? -ClampLength(punch, left * elasticity) : ClampLength(punch, left);
}

}  // namespace

Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float duration, Ease ease,
                    float t) {
    if (t >= 1) return Vector3(0);
    t = std::max(t, 0.0f);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int n = static_cast<int>(std::clamp(static_cast<float>(vibrato) * duration, 2.0f, 1e6f));
    const float strength = glm::length(punch);
    // Swing i lasts (i + 1) parts of n (n + 1) / 2: the swings slow down as they fade. Swing i
    // begins at part i (i + 1) / 2, so the swing under t comes from the triangular root.
    const double parts = static_cast<double>(n) * static_cast<double>(n + 1) / 2;
    const double at = static_cast<double>(t) * parts;
    int i = static_cast<int>((std::sqrt(8 * at + 1) - 1) / 2);
    i = std::clamp(i, 0, n - 1);
    auto begins = [](int k) { return static_cast<double>(k) * static_cast<double>(k + 1) / 2; };
    if (i > 0 && at < begins(i)) --i;  // rounding at a boundary
    if (i < n - 1 && at >= begins(i + 1)) ++i;
    const float local = static_cast<float>((at - begins(i)) / static_cast<double>(i + 1));
    const Vector3 from = i == 0 ? Vector3(0) : SwingTarget(punch, strength, n, elasticity, i - 1);
    const Vector3 to = SwingTarget(punch, strength, n, elasticity, i);
    return from + (to - from) * EaseValue(ease, local);
}

Vector3 JumpPosition(const Vector3& from, const Vector3& to, float power, int jumps, float e) {
    Vector3 p = from + (to - from) * e;
    const float phase = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(std::max(jumps, 1));
    const float s = phase - std::floor(phase);
    p.y += power * 4 * s * (1 - s);
    return p;
}

}  // namespace hl
