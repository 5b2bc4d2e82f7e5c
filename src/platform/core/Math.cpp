/*
 * Converts between Euler angles in degrees and quaternions, builds rotations that face a
 * direction, and offers small scalar helpers. Euler and EulerAngles must keep the same axis order
 * to stay inverses.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace hl::math {

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; this keeps the result below it.
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of qy * qx * qz (Y-X-Z order).
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; row-major element r_ij = m[j][i]
    const float r12 = m[2][1];  // row 1, col 2
    // Rounding can push the element just past 1, where asin gives NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
        // axis; roll is set to 0 and yaw takes the combined turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vector3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so the Z axis stands in for up.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward (+Z forward)
    return glm::normalize(glm::quat_cast(m));
}

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp(t, 0, 1);
}
float MoveTowards(float c, float t, float d) {
    // Landing on the target prevents overshoot: 0 towards 10 by 3 gives 3, 6, 9, 10.
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}

}  // namespace hl::math
