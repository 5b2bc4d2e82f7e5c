#pragma once
// Every object of a scene with its components' registered fields, for tests and tools that
// check behaviour from outside:
//   {"frame": n, "time": t,
//    "application": {"targetFrameRate", "neverSleep", "releasedAssetsCount"},
//    "objects": [{"path", "active" (activeSelf), "tag", "layer",
//     "position" (world), "scale" (local), "components": {"Type": {"field": value, ...}}}, ...]}
// Objects depth first in hierarchy order; values in the data-file formats, references as
// paths. The same scene after the same steps gives the same bytes from Json::dump(1).
#include "platform/core/Scene.h"
#include "platform/data/Json.h"

namespace hl {

Json DumpState(const Scene& scene);

}  // namespace hl
