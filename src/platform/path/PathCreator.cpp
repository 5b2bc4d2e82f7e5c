/*
 * Turns local control points into a world-space spline at wake, or earlier if path() is asked
 * first; moving the transform later needs another Rebuild.
 */
#include "platform/path/PathCreator.h"

#include "platform/core/Transform.h"

namespace hl {

void PathCreator::Awake() {
    Rebuild();
}

SplinePath& PathCreator::path() {
    if (!built_) Rebuild();
    return path_;
}

void PathCreator::Rebuild() {
    std::vector<Vector3> world;
    world.reserve(points.size());
    const Transform* t = transform();
    for (const Vector3& p : points) world.push_back(t ? t->TransformPoint(p) : p);
    // Set before SetPoints, whose subscribers may call path() and would otherwise start another
    // rebuild.
    built_ = true;
    path_.SetPoints(std::move(world), closed);
}

}  // namespace hl
