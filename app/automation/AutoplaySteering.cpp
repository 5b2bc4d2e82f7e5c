#include "AutoplaySteering.h"

#include <algorithm>
#include <cmath>

#include "game/crowd/CharacterParent.h"
#include "game/crowd/DoorSystem.h"
#include "game/flow/LevelController.h"
#include "game/level/GateRule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/EventSystem.h"

namespace hl {

namespace {

constexpr float kSteerGain = 0.002f;  // screen widths dragged per unit off the target
constexpr float kMaxDrag = 0.006f;    // per frame, so that the crowd slides rather than jumps
constexpr float kLookAhead = 18;      // [units] hazards further ahead are not dodged yet
constexpr float kClearance = 0.6f;    // [units] kept between the crowd and a hazard
constexpr int kRefreshFrames = 8;     // hazards come and go (trucks, balls, fire)

bool IsHazard(const GameObject& go) {
    return go.CompareTag("Obstacle") || go.CompareTag("MetallBall");
}

bool HasLiveCollider(const GameObject& go) {
    for (const Collider* c : go.GetComponents<Collider>())
        if (c->enabled()) return true;
    return false;
}

// Half the hazard's extent across the track, roughly: its colliders' reach from its origin.
float HalfWidth(const GameObject& go) {
    const Vector3 s = glm::abs(go.transform().lossyScale());
    float half = 0;
    for (const Collider* c : go.GetComponents<Collider>()) {
        if (!c->enabled()) continue;
        const ColliderShape shape = c->shape();
        float reach = shape.kind == ShapeKind::Box
                          ? 0.5f * std::max(shape.size.x * s.x, shape.size.z * s.z)
                          : shape.radius * std::max(s.x, s.z);
        if (shape.kind == ShapeKind::Capsule && shape.direction != Axis::Y)
            reach = std::max(reach, 0.5f * shape.height * std::max(s.x, s.z));
        half = std::max(half, reach + std::abs(c->center.x) * s.x);
    }
    return half;
}

// How far members spread from the crowd's centre.
float CrowdHalfWidth(int count) {
    return std::min(3.5f, 0.6f + 0.25f * std::sqrt(static_cast<float>(std::max(count, 0))));
}

}  // namespace

void AutoplaySteering::Refresh(const Scene& scene) {
    const void* level = LevelController::instance.get();
    if (level != level_ || !listed_) {
        level_ = level;
        listed_ = true;
        groups_.clear();
        scene.ForEachObject([&](GameObject& go) {
            if (DoorSystem* group = go.GetComponent<DoorSystem>()) groups_.emplace_back(group);
        });
        framesToRefresh_ = 0;
        hazards_.clear();
        seenColliders_ = 0;
    }
    if (--framesToRefresh_ > 0) return;
    framesToRefresh_ = kRefreshFrames;
    // A hazard only counts with a live collider, and the hazards' tags are set before their
    // colliders are attached: the colliders attached since the last look bring the new ones,
    // and those destroyed meanwhile leave. The cost follows what changed, not the scene's size.
    std::erase_if(hazards_, [](const ObjectRef<GameObject>& ref) { return !ref.get(); });
    const uint64_t after = seenColliders_;
    auto look = [&](Collider& c) {
        seenColliders_ = std::max(seenColliders_, c.attachOrder());
        GameObject& go = *c.gameObject();
        if (IsHazard(go) && go.GetComponent<Collider>() == &c) hazards_.emplace_back(&go);
    };
    scene.ForEachOfTypeAttachedAfter<BoxCollider>(after, look);
    scene.ForEachOfTypeAttachedAfter<SphereCollider>(after, look);
    scene.ForEachOfTypeAttachedAfter<CapsuleCollider>(after, look);
}

float AutoplaySteering::Target(const Scene& scene, const CharacterParent& crowd) {
    Refresh(scene);
    const Transform* self = crowd.transform();
    const Transform* frame = self->parent();
    if (!frame) return self->localPosition().x;
    const float z0 = self->localPosition().z;

    // The best gate of the nearest group ahead; the centre line without one.
    float nearest = 1e30f;
    float target = 0;
    for (const ObjectRef<DoorSystem>& ref : groups_) {
        const DoorSystem* group = ref.get();
        if (!group || !group->gameObject()->activeInHierarchy()) continue;
        float groupZ = 1e30f, bestX = 0, bestResult = -1;
        for (const auto& doorRef : group->doors) {
            const GameObject* door = doorRef.get();
            if (!door || !door->activeInHierarchy() || !HasLiveCollider(*door)) continue;
            const Vector3 p = frame->InverseTransformPoint(door->transform().position());
            if (p.z < z0) continue;
            groupZ = std::min(groupZ, p.z);
            const std::optional<Gate> gate = ReadGate(door->name);
            if (!gate) continue;
            const auto result = static_cast<float>(ApplyGate(*gate, crowd.characterCount));
            if (result > bestResult) {
                bestResult = result;
                bestX = p.x;
            }
        }
        if (groupZ < nearest && bestResult >= 0) {
            nearest = groupZ;
            target = bestX;
        }
    }

    // The lanes the hazards just ahead block, widened by the crowd's own spread.
    const float spread = CrowdHalfWidth(crowd.characterCount);
    float left = -1e30f, right = 1e30f;
    if (const Transform* l = crowd.leftEdgeT.get()) left = l->localPosition().x;
    if (const Transform* r = crowd.rightEdgeT.get()) right = r->localPosition().x;
    if (left > right) std::swap(left, right);
    struct Blocked {
        float first, second;  // the lane's edges
        const GameObject* by;
    };
    std::vector<Blocked> blocked;
    for (const ObjectRef<GameObject>& ref : hazards_) {
        const GameObject* h = ref.get();
        if (!h || !h->activeInHierarchy() || !HasLiveCollider(*h)) continue;
        const Vector3 p = frame->InverseTransformPoint(h->transform().position());
        const float half = HalfWidth(*h);
        if (p.z + half < z0 - 1 || p.z - half > z0 + kLookAhead) continue;
        const float reach = half + spread + kClearance;
        blocked.push_back({p.x - reach, p.x + reach, h});
    }
    if (blocked.empty()) return std::clamp(target, left, right);
    auto free = [&](float x) {
        return std::none_of(blocked.begin(), blocked.end(),
                            [x](const auto& b) { return x > b.first && x < b.second; });
    };
    if (free(target)) return std::clamp(target, left, right);
    // The free lane nearest to where the gate wants the crowd; of two as near, the one of the
    // hazard first in the scene's hierarchy.
    std::sort(blocked.begin(), blocked.end(),
              [](const Blocked& a, const Blocked& b) { return Scene::WalkedBefore(*a.by, *b.by); });
    float best = target;
    float bestCost = 1e30f;
    for (const auto& b : blocked) {
        for (const float x : {b.first, b.second}) {
            if (x < left || x > right || !free(x + (x == b.first ? -0.01f : 0.01f))) continue;
            const float cost = std::abs(x - target);
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
    }
    return std::clamp(best, left, right);
}

void AutoplaySteering::Press(Scene& scene) {
    EventSystem& events = scene.System<EventSystem>();
    const Vector2 screen = events.screenSize();
    finger_ = screen * 0.5f;
    // Out past the drag threshold and back within one frame: the drag has begun and the two
    // moves cancel, so the crowd has not moved.
    const Vector2 past(events.ThresholdPixels() + 1.0f, 0);
    events.PointerDown(finger_);
    events.PointerMove(finger_ + past);
    events.PointerMove(finger_);
    pressed_ = true;
}

void AutoplaySteering::Release(Scene& scene) {
    if (!pressed_) return;
    scene.System<EventSystem>().PointerUp(finger_);
    pressed_ = false;
}

void AutoplaySteering::Steer(Scene& scene, CharacterParent& crowd) {
    if (!crowd.isMoving) {
        Release(scene);
        return;
    }
    if (Time::deltaTime <= 0) return;
    const float off = Target(scene, crowd) - crowd.transform()->localPosition().x;
    const float drag = std::clamp(off * kSteerGain, -kMaxDrag, kMaxDrag);  // screen widths
    const EventSystem& events = scene.System<EventSystem>();
    const float width = events.screenSize().x;
    // A finger near the screen's edge is lifted and put down at the centre again, as a player
    // does; a release stops the drag and moves nothing.
    if (pressed_ && (finger_.x < width * 0.1f || finger_.x > width * 0.9f)) Release(scene);
    if (!pressed_ || !events.queuedPointerHeld()) Press(scene);
    finger_.x += drag * width;
    scene.System<EventSystem>().PointerMove(finger_);
}

}  // namespace hl
