/*
 * Turns a local box into a level world box and lists the component with the scene's NavWorld while
 * it is enabled.
 */
#include "platform/nav/NavGround.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavWorld.h"

namespace hl {

NavBox WorldNavBox(const Transform& t, const Vector3& center, const Vector3& size) {
    const Vector3 scale = t.lossyScale();
    const Vector3 f = t.forward();
    NavBox b;
    b.center = t.TransformPoint(center);
    // The absolute value keeps extents positive under a mirrored scale: size (1, 0, 1) scaled by
    // (-4, 1, 6) gives (2, 0, 3).
    b.halfExtents = glm::abs(size * scale) * 0.5f;
    // Only the ground-plane part of forward counts: (1, 0, 0) gives 90 degrees.
    b.yaw = std::atan2(f.x, f.z) * math::kRad2Deg;
    return b;
}

NavBox NavGround::WorldBox() const {
    return WorldNavBox(*transform(), center, size);
}

void NavGround::OnEnable() {
    gameObject()->scene()->System<NavWorld>().AddSource(*this);
}
void NavGround::OnDisable() {
    gameObject()->scene()->System<NavWorld>().RemoveSource(*this);
}

}  // namespace hl
