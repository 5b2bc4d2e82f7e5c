#pragma once
// A spline path authored in a level: control points local to this object's transform, built
// into a world-space SplinePath when the component wakes. Whoever follows the path keeps a
// reference to this component and subscribes to path() for changes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/path/SplinePath.h"

namespace hl {

class PathCreator : public Component {
  public:
    std::vector<Vector3> points;  // local to the transform
    bool closed = false;

    void Awake() override;

    // The world-space path (built here if the component has not woken yet).
    SplinePath& path();
    // Builds the path again from points and the transform's current pose, and notifies the
    // path's subscribers.
    void Rebuild();

  private:
    SplinePath path_;
    bool built_ = false;
};

}  // namespace hl
