#pragma once
// The plain shapes, sized as level data expects them: "Cube" 1 x 1 x 1 and "Sphere" 1 across,
// both centred; "Cylinder" 1 across and 2 tall, centred; "Cone" 1 across and 1 tall from its
// base at the origin; "Plane" 10 x 10 with its top at y = 0; "Disc" 1 across, a thin round
// patch lying on y = 0.
#include "platform/render/art/MeshBuilder.h"

namespace hl {

void AddPrimitiveMeshes(MeshSet& set);

}  // namespace hl
