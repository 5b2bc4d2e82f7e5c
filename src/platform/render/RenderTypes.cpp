/*
 * Describes the render components to a TypeRegistry by pairing name strings with member pointers.
 * One function does it all, with a chained call per component that lists its fields and then,
 * where there are some, its methods. The component headers are included because member pointers
 * need the full class definitions.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/Reflect.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

namespace hl {

// The strings are independent of the C++ names, so renaming a member leaves its registered name
// unchanged. A new member stays unregistered until it is added here.
void RegisterRenderTypes(TypeRegistry& registry) {
    // color, texture and textureScale describe the first material (see MeshRenderer.h).
    registry.Type<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureScale", &MeshRenderer::textureScale)
        .Field("castShadows", &MeshRenderer::castShadows);
    // Bools and floats have no entry here; of the animator's requests only the trigger side is
    // registered.
    registry.Type<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("lastTrigger", &Animator::lastTrigger)
        .Field("triggerCount", &Animator::triggerCount)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
    // playCount is registered next to the settings, while the playing flag and elapsed time are
    // private and reachable only through their getters.
    registry.Type<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("playCount", &ParticleSystem::playCount)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
    // clearCount is a public field here, unlike the particle system's private counter, so it can
    // be listed.
    registry.Type<TrailRenderer>("TrailRenderer")
        .Field("emitting", &TrailRenderer::emitting)
        .Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("color", &TrailRenderer::color)
        .Field("clearCount", &TrailRenderer::clearCount)
        .Method("Clear", &TrailRenderer::Clear);
    registry.Type<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor);
    registry.Type<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("color", &TextMesh::color)
        .Field("offset", &TextMesh::offset)
        .Field("keepOnScreen", &TextMesh::keepOnScreen);
    registry.Type<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

}  // namespace hl
