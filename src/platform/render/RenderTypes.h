#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers the render components (MeshRenderer, Animator, ParticleSystem, TrailRenderer,
// Camera, TextMesh, Light).
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace hl
