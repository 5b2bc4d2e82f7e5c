/*
 * Walks the enabled components of a scene and fills a render list with what the camera can see.
 * Collect resets the frame's state, then gathers the animated bodies, because a renderer drawn
 * later may need the pose of the body that carries it. Draw resolves the mesh, culls it, picks a
 * level of detail and adds the instance; particles and trails follow. Collect does not clear the
 * list, so that is up to the caller.
 */
#include "platform/render/gl/SceneCollector.h"

#include <array>
#include <set>
#include <string>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"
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

namespace hl {

namespace {

constexpr float kBodyRadius = 1.6f;     // [u] at scale 1: a posed body with its reach
constexpr float kShadowRadius = 0.55f;  // [u] at scale 1
constexpr float kShadowStrength = 0.45f;
constexpr float kShadowLift = 0.03f;  // [u] above the feet, clear of the ground

// An unknown name is reported once, not every time it is looked up; an empty name is not reported.
const MeshData* FindMesh(const std::string& name) {
    const MeshData* mesh = MeshLibrary::Find(name);
    if (!mesh && !name.empty()) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(name).second)
            Log::Warning("render: no mesh named \"" + name + "\"; its renderers are not drawn");
    }
    return mesh;
}

// The columns' lengths are the scales along the axes. Taking the largest keeps a bounding sphere
// big enough under uneven scaling: (1, 3, 2) gives 3.
float MaxScale(const Matrix4& m) {
    return std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

constexpr size_t kDrawLag = 16;
constexpr size_t kWalkedBytes = 192;  // of a component or transform, fetched by the scene's walk

// Drops the low four address bits, which vary little between aligned objects, and takes the upper
// half of the product, where the bits are well mixed. The mask works only for table sizes that are
// powers of two.
size_t SlotOf(const void* p, size_t mask) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >>
                               32) &
           mask;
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
    // The first enabled light in the scene's walk is the one used.
    scene.ForEachEnabled<Light>([&](const Light& l) {
        if (!light_) light_ = &l;
    });

    // The bodies first: what they carry is drawn with them wherever it comes in the lists.
    bodies_.clear();
    // Both maps hold indexes into bodies_, so they are emptied with it; an old entry would point
    // at the wrong body.
    bodyOf_.Clear();
    carrierOfParent_.Clear();
    scene.ForEachEnabled<Animator>([&](const Animator& a) { AddBody(a); });
    // Each renderer is drawn a few places after it is met: meanwhile what drawing it reads (the
    // rest of it, its material, its transform's matrix) comes in from memory.
    std::array<const MeshRenderer*, kDrawLag> lag{};
    size_t met = 0;
    const auto draw = [&](const MeshRenderer& r) { Draw(r, CarrierOf(*r.gameObject()), out); };
    scene.ForEachEnabled<MeshRenderer>([&](const MeshRenderer& r) {
        // The scene's walk brought in the first lines of each; what lies past them, only.
        Prefetch(&r.drawnName_, sizeof(r.drawnName_) + sizeof(r.drawnMesh_));
        if (!r.materials.empty()) Prefetch(r.materials.data(), sizeof(Material));
        Prefetch(reinterpret_cast<const char*>(r.transform()) + kWalkedBytes,
                 sizeof(Transform) - kWalkedBytes);
        // A ring of the last 16 renderers: the 17th lands on the first one's slot, so that one is
        // drawn before it is overwritten. Drawing order stays the order of the walk.
        const MeshRenderer*& slot = lag[met % kDrawLag];
        if (met >= kDrawLag) draw(*slot);
        slot = &r;
        ++met;
    });
    // Draws what is still waiting in the ring: after 20 renderers the first 4 are done and 4 to 19
    // remain; after 5, all of them do.
    for (size_t i = met > kDrawLag ? met - kDrawLag : 0; i < met; ++i) draw(*lag[i % kDrawLag]);
    static const MeshData* dot = MeshLibrary::Find("Cube");  // 12 triangles: bursts are many
    scene.ForEachEnabled<ParticleSystem>([&](const ParticleSystem& p) {
        particles_.Emit(p, Vector3(p.transform()->localToWorldMatrix()[3]), dot, out);
    });
    scene.ForEachEnabled<TrailRenderer>([&](const TrailRenderer& t) {
        trails_.Emit(t, Vector3(t.transform()->localToWorldMatrix()[3]), view_.cameraPosition, out);
    });
}

// Keeps the result of the name lookup on the renderer itself and repeats it only when the mesh
// name changes. The flag tells a renderer not yet looked up from one whose name is empty.
void SceneCollector::Resolve(const MeshRenderer& r) {
    if (r.drawnKnown_ && r.drawnName_ == r.mesh) return;
    r.drawnName_ = r.mesh;
    r.drawnPosed_ = IsPosedBody(r.mesh);
    r.drawnMesh_ = r.drawnPosed_ ? nullptr : FindMesh(r.mesh);
    r.drawnKnown_ = true;
}

// Finds or creates the entry of a mesh in an open-addressed table with linear probing. The table
// stays at most half full, so the probing loops always reach an empty slot. The reference holds
// only until a later call grows the table.
SceneCollector::MeshMemo& SceneCollector::Memo(const MeshData& mesh) {
    // The first call makes 64 slots; once 32 meshes are in, the next call doubles them to 128.
    // Entries must be placed anew because their slots depend on the mask.
    if (2 * (memoCount_ + 1) > memos_.size()) {
        std::vector<MeshMemo> old = std::move(memos_);
        memos_.assign(std::max<size_t>(64, old.size() * 2), MeshMemo{});
        const size_t mask = memos_.size() - 1;
        for (const MeshMemo& m : old) {
            if (!m.mesh) continue;
            size_t k = SlotOf(m.mesh, mask);
            while (memos_[k].mesh) k = (k + 1) & mask;
            memos_[k] = m;
        }
    }
    const size_t mask = memos_.size() - 1;
    size_t k = SlotOf(&mesh, mask);
    while (memos_[k].mesh && memos_[k].mesh != &mesh) k = (k + 1) & mask;
    MeshMemo& m = memos_[k];
    if (!m.mesh) {
        m.mesh = &mesh;
        // Asked for once per entry, which spares later frames the lock and lookup in BoundsOf.
        m.bounds = BoundsOf(mesh);
        ++memoCount_;
    }
    return m;
}

// Looks at the object itself, then at its active direct children in order; deeper descendants are
// not searched.
const MeshRenderer* SceneCollector::BodyRenderer(const GameObject& go) {
    const auto posed = [](const MeshRenderer* mr) {
        if (!mr) return false;
        Resolve(*mr);
        return mr->drawnPosed_;
    };
    if (const auto* mr = go.GetComponent<MeshRenderer>(); posed(mr)) return mr;
    for (const Transform* child : go.transform().children()) {
        const GameObject* c = child->gameObject();
        if (!c->activeSelf()) continue;
        if (const auto* mr = c->GetComponent<MeshRenderer>(); posed(mr)) return mr;
    }
    return nullptr;
}

// The entry points at the renderer's name, the clock's sample and the transform, so it serves for
// this Collect only. An animator without a posed body adds nothing.
void SceneCollector::AddBody(const Animator& animator) {
    const GameObject& go = *animator.gameObject();
    const MeshRenderer* bodyRenderer = BodyRenderer(go);
    if (!bodyRenderer) return;
    Body body;
    body.object = &go;
    body.mesh = bodyRenderer->mesh.c_str();
    body.time = &clock_.Sample(animator);
    body.bodyObject = bodyRenderer->transform();
    body.world = body.bodyObject->localToWorldMatrix();
    body.inverse = glm::inverse(body.world);
    // Set before the push, while the size is still the index the new body will get.
    bodyOf_.Set(&go, static_cast<uint32_t>(bodies_.size()));
    bodies_.push_back(body);
}

// Finds the nearest body at or above a transform by walking up its parents. The answer is stored
// under the parent, kNoBody included, so siblings share one walk.
uint32_t SceneCollector::CarrierIndex(const Transform& t) {
    const uint32_t own = bodyOf_.Find(t.gameObject());
    if (own != FrameObjectMap::kNone) return own;
    const Transform* parent = t.parent();
    if (!parent) return kNoBody;
    uint32_t above = carrierOfParent_.Find(parent);
    if (above == FrameObjectMap::kNone) {
        above = CarrierIndex(*parent);
        carrierOfParent_.Set(parent, above);
    }
    return above;
}

// The pointer leads into bodies_, which no longer grows once the animators have been gathered.
const SceneCollector::Body* SceneCollector::CarrierOf(const GameObject& go) {
    if (bodies_.empty()) return nullptr;
    const uint32_t body = CarrierIndex(go.transform());
    return body == kNoBody ? nullptr : &bodies_[body];
}

// Picks the mesh by its radius on screen. With radius 0.5 and 800 pixels per unit, a distance of
// 50 gives 8 pixels and the LodOf mesh, and 200 gives 2 pixels and the speck. Without a positive
// pixel scale, or right at the camera, the full mesh is used.
const MeshData* SceneCollector::Detail(MeshMemo& memo, float radius, float distance) const {
    if (view_.pixelsPerUnit <= 0 || distance <= 1e-3f) return memo.mesh;
    const float pixels = radius * view_.pixelsPerUnit / distance;
    if (pixels < kSpeckPixels) {
        if (!memo.speck) memo.speck = &SpeckOf(*memo.mesh);
        return memo.speck;
    }
    if (pixels < kLodPixels) {
        if (!memo.lod) memo.lod = &LodOf(*memo.mesh);
        return memo.lod;
    }
    return memo.mesh;
}

void SceneCollector::Draw(const MeshRenderer& rendererRef, const Body* carry, RenderList& out) {
    const MeshRenderer* renderer = &rendererRef;
    const Transform& t = *renderer->transform();
    const GameObject& go = *t.gameObject();
    // Read before culling, so the fog colour does not depend on the object being in view. The
    // object itself is still drawn like the others.
    if (!hasFog_ && go.name == "VerticalFog") {
        fog_ = renderer->materials.empty() ? renderer->color : renderer->materials[0].color;
        hasFog_ = true;
    }
    // The material is read only for what is drawn: most of a big level's bullets lie out of view.
    MeshInstance inst;
    const std::string* texture = nullptr;
    bool transparent = false;
    // Must run before anything is added, since the texture pointer is null until then. The first
    // material, when there is one, replaces the renderer's own colour and texture settings.
    const auto look = [&] {
        const Material* m = renderer->materials.empty() ? nullptr : &renderer->materials[0];
        const Color c = m ? m->color : renderer->color;
        const Vector2 scale = m ? m->textureScale : renderer->textureScale;
        const Vector2 offset = m ? m->textureOffset : Vector2(0, 0);
        texture = m ? &m->texture : &renderer->texture;
        inst.color = Vector4(c.r, c.g, c.b, c.a);
        inst.uv = Vector4(scale.x, scale.y, offset.x, offset.y);
        transparent = c.a < 0.999f;
    };
    const Matrix4& world = t.localToWorldMatrix();

    Resolve(*renderer);
    if (renderer->drawnPosed_) {
        const float s = MaxScale(world);
        const Vector3 feet(world[3]);
        // The sphere sits one scaled unit above the feet; at scale 1 it reaches from 0.6 below
        // them to 2.6 above.
        if (!frustum_.Sees(feet + Vector3(0, s, 0), kBodyRadius * s)) {
            ++culled_;
        } else {
            std::string_view state;
            float time = 0;
            PoseFrom from;
            const PoseFrom* fromPtr = nullptr;
            // Only the body the animator was matched with gets its state and time; another posed
            // body below it is posed with an empty state at time 0.
            if (carry && carry->bodyObject == &t) {
                state = carry->time->state;
                time = carry->time->time;
                if (!carry->time->fromState.empty()) {
                    from = {carry->time->fromState, carry->time->fromTime};
                    fromPtr = &from;
                }
            }
            look();
            parts_.clear();
            PoseBody(renderer->mesh, state, time, parts_, fromPtr);
            // One distance, from the feet, serves all parts of the body.
            const float distance = glm::distance(feet, view_.cameraPosition);
            for (const PartPose& part : parts_) {
                if (!part.mesh) continue;
                MeshMemo& memo = Memo(*part.mesh);
                inst.model = world * part.local;
                out.Add(Detail(memo, memo.bounds.radius * s, distance), *texture, transparent,
                        inst);
            }
            // Reached only for a body in view. The shadow fades with the body: an alpha of 0.5
            // gives a strength of 0.225.
            if (renderer->castShadows)
                out.AddBlobShadow(feet + Vector3(0, kShadowLift, 0), kShadowRadius * s,
                                  kShadowStrength * inst.color.w);
        }
    } else if (const MeshData* mesh = renderer->drawnMesh_) {
        MeshMemo& memo = Memo(*mesh);
        const MeshBounds& b = memo.bounds;
        Matrix4 model = world;
        if (carry) {
            // Held or worn: it moves with the posed body's hands or head.
            const Vector3 point(carry->inverse * world[3]);
            PoseFrom from;
            const PoseFrom* fromPtr = nullptr;
            if (!carry->time->fromState.empty()) {
                from = {carry->time->fromState, carry->time->fromTime};
                fromPtr = &from;
            }
            // Read from the right: the object goes to the world, into the body's space, moves with
            // the pose there, and returns to the world.
            model = carry->world *
                    BodyCarry(carry->mesh, carry->time->state, carry->time->time, point, fromPtr) *
                    carry->inverse * world;
        }
        // Tested after the carry, because the pose may have moved the object away from where its
        // own transform puts it.
        const Vector3 centre(model * Vector4(b.centre, 1));
        const float radius = b.radius * MaxScale(model);
        if (frustum_.Sees(centre, radius)) {
            look();
            inst.model = model;
            out.Add(Detail(memo, radius, glm::distance(centre, view_.cameraPosition)), *texture,
                    transparent, inst);
        } else {
            ++culled_;
        }
    }
}

}  // namespace hl
