#pragma once
// Vector and rotation types of the engine. Angles in the API are degrees, as in level data.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hl {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}
// Euler angles in degrees, applied Z, then X, then Y (yaw last), like common engines.
Quaternion Euler(const Vector3& degrees);
// Degrees in [0, 360) for each axis; inverse of Euler.
Vector3 EulerAngles(const Quaternion& q);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
}  // namespace math

}  // namespace hl
