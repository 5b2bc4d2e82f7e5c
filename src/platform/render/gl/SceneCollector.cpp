#include "platform/render/gl/SceneCollector.h"

#include <set>
#include <string>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/art/MeshLibrary.h"
#include "platform/render/gl/MeshLod.h"
#include "platform/render/gl/RenderList.h"
#include "platform/core/Log.h"

namespace hl {

namespace {

constexpr float kBodyRadius = 1.6f;     // [u] at scale 1: a posed body with its reach
constexpr float kShadowRadius = 0.55f;  // [u] at scale 1
constexpr float kShadowStrength = 0.45f;
constexpr float kShadowLift = 0.03f;  // [u] above the feet, clear of the ground

const MeshData* FindMesh(const std::string& name) {
    const MeshData* mesh = MeshLibrary::Find(name);
    if (!mesh && !name.empty()) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(name).second)
            Log::Warning("render: no mesh named \"" + name + "\"; its renderers are not drawn");
    }
    return mesh;
}

float MaxScale(const Matrix4& m) {
    return std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// The renderer that draws an animator's body: on its own object, or on a direct child (a
// zombie keeps its body under a "Body" child, beside its armour).
const MeshRenderer* BodyRenderer(const GameObject& go) {
    if (const auto* mr = go.GetComponent<MeshRenderer>(); mr && IsPosedBody(mr->mesh)) return mr;
    for (const Transform* child : go.transform().children()) {
        const GameObject* c = child->gameObject();
        if (!c->activeSelf()) continue;
        if (const auto* mr = c->GetComponent<MeshRenderer>(); mr && IsPosedBody(mr->mesh))
            return mr;
    }
    return nullptr;
}

}  // namespace

void SceneCollector::Collect(const Scene& scene, const CollectView& view, RenderList& out) {
    view_ = view;
    frustum_.Set(view.viewProjection);
    clock_.BeginFrame(view.dt);
    particles_.BeginFrame(view.dt);
    trails_.BeginFrame(view.dt);
    culled_ = 0;
    light_ = nullptr;
    hasFog_ = false;
    for (const GameObject* root : scene.roots()) Visit(root->transform(), nullptr, out);
}

const MeshData* SceneCollector::Detail(const MeshData* mesh, float radius, float distance) const {
    if (!mesh || view_.pixelsPerUnit <= 0 || distance <= 1e-3f) return mesh;
    const float pixels = radius * view_.pixelsPerUnit / distance;
    if (pixels < kSpeckPixels) return &SpeckOf(*mesh);
    if (pixels < kLodPixels) return &LodOf(*mesh);
    return mesh;
}

void SceneCollector::Visit(const Transform& t, const Body* carry, RenderList& out) {
    const GameObject& go = *t.gameObject();
    if (!go.activeSelf()) return;

    const MeshRenderer* renderer = nullptr;
    const Animator* animator = nullptr;
    const ParticleSystem* particles = nullptr;
    const TrailRenderer* trail = nullptr;
    // typeid, not dynamic_cast: this runs for every object of every frame.
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        const Component& component = *c;  // bound first: typeid of `*c` reads as a side effect
        const std::type_info& type = typeid(component);
        if (type == typeid(MeshRenderer))
            renderer = static_cast<const MeshRenderer*>(c.get());
        else if (type == typeid(Animator))
            animator = static_cast<const Animator*>(c.get());
        else if (type == typeid(ParticleSystem))
            particles = static_cast<const ParticleSystem*>(c.get());
        else if (type == typeid(TrailRenderer))
            trail = static_cast<const TrailRenderer*>(c.get());
        else if (type == typeid(Light) && !light_)
            light_ = static_cast<const Light*>(c.get());
    }
    if (renderer && !hasFog_ && go.name == "VerticalFog") {
        fog_ = renderer->materials.empty() ? renderer->color : renderer->materials[0].color;
        hasFog_ = true;
    }

    Body body;
    if (animator) {
        if (const MeshRenderer* bodyRenderer = BodyRenderer(go)) {
            body.mesh = bodyRenderer->mesh.c_str();
            body.time = &clock_.Sample(*animator);
            body.bodyObject = bodyRenderer->transform();
            body.world = body.bodyObject->localToWorldMatrix();
            body.inverse = glm::inverse(body.world);
            carry = &body;
        }
    }

    if (renderer) {
        const Material* m = renderer->materials.empty() ? nullptr : &renderer->materials[0];
        const Color c = m ? m->color : renderer->color;
        const std::string& texture = m ? m->texture : renderer->texture;
        const Vector2 scale = m ? m->textureScale : renderer->textureScale;
        const Vector2 offset = m ? m->textureOffset : Vector2(0, 0);
        MeshInstance inst;
        inst.color = Vector4(c.r, c.g, c.b, c.a);
        inst.uv = Vector4(scale.x, scale.y, offset.x, offset.y);
        const bool transparent = c.a < 0.999f;
        const Matrix4& world = t.localToWorldMatrix();

        if (IsPosedBody(renderer->mesh)) {
            const float s = MaxScale(world);
            const Vector3 feet(world[3]);
            if (!frustum_.Sees(feet + Vector3(0, s, 0), kBodyRadius * s)) {
                ++culled_;
            } else {
                std::string_view state;
                float time = 0;
                PoseFrom from;
                const PoseFrom* fromPtr = nullptr;
                if (carry && carry->bodyObject == &t) {
                    state = carry->time->state;
                    time = carry->time->time;
                    if (!carry->time->fromState.empty()) {
                        from = {carry->time->fromState, carry->time->fromTime};
                        fromPtr = &from;
                    }
                }
                parts_.clear();
                PoseBody(renderer->mesh, state, time, parts_, fromPtr);
                const float distance = glm::distance(feet, view_.cameraPosition);
                for (const PartPose& part : parts_) {
                    if (!part.mesh) continue;
                    inst.model = world * part.local;
                    out.Add(Detail(part.mesh, BoundsOf(*part.mesh).radius * s, distance), texture,
                            transparent, inst);
                }
                if (renderer->castShadows)
                    out.AddBlobShadow(feet + Vector3(0, kShadowLift, 0), kShadowRadius * s,
                                      kShadowStrength * c.a);
            }
        } else if (const MeshData* mesh = FindMesh(renderer->mesh)) {
            const MeshBounds& b = BoundsOf(*mesh);
            inst.model = world;
            if (carry) {
                // Held or worn: it moves with the posed body's hands or head.
                const Vector3 point(carry->inverse * world[3]);
                PoseFrom from;
                const PoseFrom* fromPtr = nullptr;
                if (!carry->time->fromState.empty()) {
                    from = {carry->time->fromState, carry->time->fromTime};
                    fromPtr = &from;
                }
                inst.model =
                    carry->world *
                    BodyCarry(carry->mesh, carry->time->state, carry->time->time, point, fromPtr) *
                    carry->inverse * world;
            }
            const Vector3 centre(inst.model * Vector4(b.centre, 1));
            const float radius = b.radius * MaxScale(inst.model);
            if (frustum_.Sees(centre, radius))
                out.Add(Detail(mesh, radius, glm::distance(centre, view_.cameraPosition)), texture,
                        transparent, inst);
            else
                ++culled_;
        }
    }

    if (particles) {
        static const MeshData* dot = MeshLibrary::Find("Cube");  // 12 triangles: bursts are many
        particles_.Emit(*particles, Vector3(t.localToWorldMatrix()[3]), dot, out);
    }
    if (trail) trails_.Emit(*trail, Vector3(t.localToWorldMatrix()[3]), view_.cameraPosition, out);

    for (const Transform* child : t.children()) Visit(*child, carry, out);
}

}  // namespace hl
