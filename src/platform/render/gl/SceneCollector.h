#pragma once
// Fills a RenderList once per frame from what the scene shows: mesh renderers as instances of
// their named meshes, animated bodies as their posed parts (with what they carry following the
// hands and head), blob shadows under bodies, particles and trails. It goes through the scene's
// lists of enabled components, so hidden and pooled objects cost it nothing (an object has at
// most one renderer, animator, particle system and trail: data files name each once). Keeps the
// per-object animation, particle and trail state from frame to frame. No GL here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/art/BodyPose.h"
#include "platform/render/gl/BodyClock.h"
#include "platform/render/gl/FrameObjectMap.h"
#include "platform/render/gl/Frustum.h"
#include "platform/render/gl/ParticleField.h"
#include "platform/render/gl/TrailField.h"

namespace hl {

class Scene;
class Transform;
class RenderList;
class Animator;
class GameObject;
class Light;
class MeshRenderer;

struct CollectView {
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    float dt = 0;  // [s] game time since the last frame: animations, particles, trails
    // Screen pixels per world unit at a distance of one unit (height / (2 tan(fov / 2))), for
    // drawing small things with fewer faces (MeshLod.h); 0 draws every mesh in full.
    float pixelsPerUnit = 0;
};

class SceneCollector {
  public:
    void Collect(const Scene& scene, const CollectView& view, RenderList& out);

    // The first active Light of the frame, and the colour of the "VerticalFog" scenery's first
    // material (the fog the scene asks for); null when the scene has none.
    const Light* light() const { return light_; }
    const Color* fogColor() const { return hasFog_ ? &fog_ : nullptr; }

    // Renderers skipped this frame because they lie outside the view.
    size_t culled() const { return culled_; }
    const BodyClock& clock() const { return clock_; }
    const ParticleField& particles() const { return particles_; }

  private:
    struct Body {
        const GameObject* object = nullptr;  // the animator's
        const char* mesh = nullptr;
        const BodyTime* time = nullptr;
        const Transform* bodyObject = nullptr;  // the object whose renderer draws the body
        Matrix4 world{1.0f};
        Matrix4 inverse{1.0f};
    };
    void AddBody(const Animator& animator);
    // The body that carries what is on `go`: the nearest on it or above it, or null.
    const Body* CarrierOf(const GameObject& go);
    // The same as an index into bodies_, or kNoBody; what each parent gives is kept for the
    // frame, so that siblings (a body's parts, a pool's bullets) look up their parents once.
    static constexpr uint32_t kNoBody = FrameObjectMap::kNone - 1;
    uint32_t CarrierIndex(const Transform& t);
    void Draw(const MeshRenderer& renderer, const Body* carry, RenderList& out);
    // A mesh's bounds and stand-ins, kept here so that drawing one takes no lock.
    struct MeshMemo {
        const MeshData* mesh = nullptr;  // null: a free slot
        MeshBounds bounds;
        const MeshData* lod = nullptr;  // LodOf and SpeckOf, once asked for
        const MeshData* speck = nullptr;
    };
    MeshMemo& Memo(const MeshData& mesh);
    // The mesh to draw for something of `radius` [u] at `distance` from the camera.
    const MeshData* Detail(MeshMemo& memo, float radius, float distance) const;
    // What the renderer's mesh names, looked up when the name changes.
    static void Resolve(const MeshRenderer& renderer);
    // The renderer that draws an animator's body: on its own object, or on a direct child (a
    // zombie keeps its body under a "Body" child, beside its armour).
    static const MeshRenderer* BodyRenderer(const GameObject& go);

    std::vector<Body> bodies_;
    FrameObjectMap bodyOf_;           // animators' objects to their body in bodies_
    FrameObjectMap carrierOfParent_;  // parents' transforms to CarrierIndex of their objects
    BodyClock clock_;
    ParticleField particles_;
    TrailField trails_;
    Frustum frustum_;
    CollectView view_;
    std::vector<PartPose> parts_;
    std::vector<MeshMemo> memos_;  // open addressing on the mesh, at most half full
    size_t memoCount_ = 0;
    size_t culled_ = 0;
    const Light* light_ = nullptr;
    Color fog_;
    bool hasFog_ = false;
};

}  // namespace hl
