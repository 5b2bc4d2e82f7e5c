#include "game/art/BodyAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/art/BodyRig.h"
#include "platform/render/art/BodyPose.h"
#include "platform/render/art/MeshLibrary.h"

namespace hl {
namespace {

constexpr float kTau = 2 * math::kPi;
constexpr float kGripReach = 0.25f;  // how near the grip a thing must be to ride in the hand

// A pose as joint angles (degrees), so two poses blend by plain interpolation.
struct Joints {
    Vector3 root{0};      // the whole body about the feet (a fall, a death)
    Vector3 rootLift{0};  // the whole body moved
    float bob = 0;        // pelvis up and down
    Vector3 torso{0};     // about the pelvis
    Vector3 head{0};      // about the neck
    std::array<Vector3, 2> arm{Vector3(0), Vector3(0)};  // right, left; x < 0 swings forward
    std::array<Vector3, 2> leg{Vector3(0), Vector3(0)};
};

Joints Mix(const Joints& a, const Joints& b, float w) {
    Joints j;
    j.root = glm::mix(a.root, b.root, w);
    j.rootLift = glm::mix(a.rootLift, b.rootLift, w);
    j.bob = math::Lerp(a.bob, b.bob, w);
    j.torso = glm::mix(a.torso, b.torso, w);
    j.head = glm::mix(a.head, b.head, w);
    for (int i = 0; i < 2; ++i) {
        j.arm[i] = glm::mix(a.arm[i], b.arm[i], w);
        j.leg[i] = glm::mix(a.leg[i], b.leg[i], w);
    }
    return j;
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// Arm angles (x forward, z outward for the right arm) that point the hand at a place.
Vector3 ArmTowards(const BodyRig& rig, int side, const Vector3& hand) {
    const Vector3 s(side == 0 ? rig.shoulder.x : -rig.shoulder.x, rig.shoulder.y, rig.shoulder.z);
    const Vector3 d = glm::normalize(hand - s);
    const float pitch = std::asin(std::clamp(d.z, -1.0f, 1.0f));
    const float roll = std::atan2(d.x, -d.y);
    return Vector3(-pitch, 0, side == 0 ? roll : -roll) * math::kRad2Deg;
}

// Both hands on the gun, which the character carries at its grip.
void HoldGun(const BodyRig& rig, Joints& j) {
    struct Hold {
        Vector3 right, left;
    };
    auto Aim = [](const BodyRig& r) {
        return Hold{ArmTowards(r, 0, r.grip), ArmTowards(r, 1, {0.02f, 1.04f, 0.32f})};
    };
    static const Hold character = Aim(*FindBodyRig("Character"));
    static const Hold zombie = Aim(*FindBodyRig("Zombie"));
    const Hold& h = &rig == FindBodyRig("Zombie") ? zombie : character;
    j.arm[0] = h.right;
    j.arm[1] = h.left;
}

void Stride(Joints& j, float phase, float swing) {
    j.leg[0].x = -swing * std::sin(phase);
    j.leg[1].x = swing * std::sin(phase);
    j.bob = 0.035f * (1 - std::cos(2 * phase)) * 0.5f;
}

Joints Compute(const BodyRig& rig, bool zombie, std::string_view state, float t) {
    Joints j;
    if (!(t >= 0)) t = 0;  // a negative or broken clock reads as the start
    if (state == "isRun") {
        const float p = kTau * t / (zombie ? 0.62f : 0.46f);  // brisk, as the crowd moves
        Stride(j, p, zombie ? 30.0f : 38.0f);
        j.torso = Vector3(zombie ? 14 : 9, 6 * std::sin(p), 0);
        j.torso.x += 2 * std::sin(2 * p);
        if (zombie) {
            j.arm[0] = Vector3(-80 + 8 * std::sin(p), 0, -4);
            j.arm[1] = Vector3(-80 - 8 * std::sin(p), 0, 4);
            j.head = Vector3(8, 0, 6 * std::sin(p * 0.5f));
        } else {
            HoldGun(rig, j);
            j.head = Vector3(-6, -4 * std::sin(p), 0);
        }
    } else if (state == "isIdleFire") {
        const float u = std::fmod(t / 0.18f, 1.0f);
        const float kick = std::pow(std::sin(math::kPi * u), 2.0f);
        HoldGun(rig, j);
        j.torso = Vector3(-3 * kick, 3 * kick, 0);
        j.head = Vector3(-2 * kick, -2 * kick, 0);
        j.leg[0] = Vector3(-8, 0, 6);
        j.leg[1] = Vector3(8, 0, -6);
        j.bob = -0.02f;
    } else if (state == "isThrow") {
        // Wind back over the shoulder, then throw through, every 0.7 s.
        const float u = std::fmod(t / 0.7f, 1.0f);
        const float swing = 0.5f - 0.5f * std::cos(kTau * u);  // 0 -> 1 -> 0
        const float through = std::sin(kTau * u);              // back, then forward
        HoldGun(rig, j);
        j.arm[0] = Vector3(-(45 + 150 * swing - 60 * through), 0, 10);
        j.torso = Vector3(6 * through, -25 * swing + 10 * through, 0);
        j.leg[0] = Vector3(-12, 0, 4);
        j.leg[1] = Vector3(10, 0, -4);
    } else if (state == "isShuriken") {
        // A flat flick across the body, every 0.5 s.
        const float p = kTau * t / 0.5f;
        j.arm[0] = Vector3(-90, 0, -30 + 45 * std::sin(p));
        j.arm[1] = Vector3(-20, 0, 12);
        j.torso = Vector3(4, 18 * std::sin(p), 0);
        j.head = Vector3(0, -10 * std::sin(p), 0);
        j.leg[0] = Vector3(-10, 0, 6);
        j.leg[1] = Vector3(10, 0, -6);
    } else if (state == "isDie") {
        // Topple backwards in 0.7 s and stay down.
        const float u = std::min(t / 0.7f, 1.0f);
        const float fall = u * u;
        j.root = Vector3(-90 * fall, 0, 0);
        j.rootLift = Vector3(0, 0.16f * fall, 0);
        j.arm[0] = Vector3(-150 * Smooth(t / 0.5f), 0, 35 * Smooth(t / 0.5f));
        j.arm[1] = Vector3(-140 * Smooth(t / 0.55f), 0, 40 * Smooth(t / 0.55f));
        j.leg[0] = Vector3(-20 * Smooth(t / 0.4f), 0, 6);
        j.leg[1] = Vector3(-5 * Smooth(t / 0.5f), 0, -8);
        j.head = Vector3(12 * Smooth(t / 0.6f), 15 * Smooth(t / 0.6f), 0);
    } else if (state == "isFall") {
        // Flailing on the way down.
        const float p = kTau * t / 0.45f;
        j.arm[0] = Vector3(-160 + 25 * std::sin(p), 0, 25);
        j.arm[1] = Vector3(-160 - 25 * std::sin(p), 0, 25);
        j.leg[0] = Vector3(-25 * std::sin(p), 0, 5);
        j.leg[1] = Vector3(25 * std::sin(p), 0, -5);
        j.torso = Vector3(-8, 0, 5 * std::sin(p));
        j.head = Vector3(-15, 0, 0);
    } else if (state == "isSwordDash") {
        // Low and fast, the sword arm drawn back.
        const float p = kTau * t / 0.36f;
        Stride(j, p, 48);
        j.bob -= 0.08f;
        j.torso = Vector3(32, 4 * std::sin(p), 0);
        j.arm[0] = Vector3(35, 0, 25);
        j.arm[1] = Vector3(-70 - 10 * std::sin(p), 0, 10);
        j.head = Vector3(-25, 0, 0);
    } else if (state == "isSuicide") {
        // A frantic run with the arms up.
        const float p = kTau * t / 0.4f;
        Stride(j, p, 38);
        j.torso = Vector3(16, 8 * std::sin(p), 4 * std::sin(2 * p));
        j.arm[0] = Vector3(-165 + 18 * std::sin(2 * p), 0, 20);
        j.arm[1] = Vector3(-165 - 18 * std::sin(2 * p), 0, 20);
        j.head = Vector3(-10, 0, 10 * std::sin(p));
    } else if (state == "isShield") {
        // A braced advance behind the shield.
        const float p = kTau * t / 1.1f;
        Stride(j, p, 16);
        j.torso = Vector3(10, 5 * std::sin(p), 0);
        j.arm[0] = Vector3(-70, 0, -5);
        j.arm[1] = Vector3(-85 + 4 * std::sin(p), 0, -20);
        j.head = Vector3(6, 0, 0);
    } else {  // "isIdle" and anything unknown
        const float p = kTau * t / 2.4f;
        j.bob = -0.01f * (1 - std::cos(p)) * 0.5f;
        if (zombie) {
            j.torso = Vector3(8, 0, 4 * std::sin(p));
            j.head = Vector3(10, 0, -8 * std::sin(p));
            j.arm[0] = Vector3(-30 + 4 * std::sin(p), 0, 6);
            j.arm[1] = Vector3(-26 - 4 * std::sin(p), 0, 6);
        } else {
            HoldGun(rig, j);
            j.torso = Vector3(2 + 1.5f * std::sin(p), 0, 0);
            j.head = Vector3(-1.5f * std::sin(p), 3 * std::sin(p * 0.5f), 0);
        }
    }
    return j;
}

Joints Resolve(const BodyRig& rig, bool zombie, std::string_view state, float t,
               const PoseFrom* from) {
    const Joints now = Compute(rig, zombie, state, t);
    if (!from || t >= kPoseBlendSeconds) return now;
    const Joints before = Compute(rig, zombie, from->state, from->timeInState);
    return Mix(before, now, Smooth(t / kPoseBlendSeconds));
}

Matrix4 Euler(const Vector3& d) {
    return Matrix4(glm::mat4_cast(math::Euler(d)));
}

struct Frames {
    Matrix4 torso, head;
    std::array<Matrix4, 2> arm, leg;
};

Frames Build(const BodyRig& rig, const Joints& j) {
    Frames f;
    const Matrix4 root = Translate(j.rootLift) * Euler(j.root);
    const Matrix4 pelvis = root * Translate({0, rig.hipY + j.bob, 0});
    f.torso = pelvis * Euler(j.torso);
    f.head = f.torso * Translate({0, rig.neckY - rig.hipY, 0}) * Euler(j.head);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        const Vector3 s(rig.shoulder.x * side, rig.shoulder.y - rig.hipY, rig.shoulder.z);
        // Left limbs take mirrored angles (no mirroring matrix: the winding must stay).
        const Vector3 m(1, side, side);
        f.arm[i] = f.torso * Translate(s) * Euler(j.arm[i] * m);
        f.leg[i] = pelvis * Translate({rig.hipX * side, 0, 0}) * Euler(j.leg[i] * m);
    }
    return f;
}

// The last pose built, per thread: a body is posed and then asked for the carry of each thing
// it holds or wears, all at the same time.
const Frames& FramesFor(const BodyRig& rig, std::string_view bodyMesh, std::string_view state,
                        float t, const PoseFrom* from) {
    struct Cached {
        const BodyRig* rig = nullptr;
        std::string state, fromState;
        float t = 0, fromTime = 0;
        bool hasFrom = false;
        Frames frames;
    };
    thread_local Cached cache;
    if (!(t >= 0)) t = 0;  // a negative or broken clock reads as the start
    const bool blending = from && t < kPoseBlendSeconds;
    if (cache.rig == &rig && cache.t == t && cache.state == state && cache.hasFrom == blending &&
        (!blending || (cache.fromState == from->state && cache.fromTime == from->timeInState)))
        return cache.frames;
    cache.rig = &rig;
    cache.state.assign(state);
    cache.t = t;
    cache.hasFrom = blending;
    if (blending) {
        cache.fromState.assign(from->state);
        cache.fromTime = from->timeInState;
    }
    cache.frames = Build(rig, Resolve(rig, bodyMesh == "Zombie", state, t, from));
    return cache.frames;
}

struct RigMeshes {
    const MeshData *torso, *head, *arm, *leg;
};

// Looked up once: bodies are posed hundreds of times a frame.
const RigMeshes& MeshesOf(std::string_view bodyMesh) {
    auto Resolve = [](const BodyRig& r) {
        return RigMeshes{MeshLibrary::Find(r.torso), MeshLibrary::Find(r.head),
                         MeshLibrary::Find(r.arm), MeshLibrary::Find(r.leg)};
    };
    static const RigMeshes character = Resolve(*FindBodyRig("Character"));
    static const RigMeshes zombie = Resolve(*FindBodyRig("Zombie"));
    return bodyMesh == "Zombie" ? zombie : character;
}

void Pose(std::string_view bodyMesh, std::string_view state, float timeInState,
          std::vector<PartPose>& out, const PoseFrom* from) {
    const BodyRig* rig = FindBodyRig(bodyMesh);
    if (!rig) return;
    const Frames& f = FramesFor(*rig, bodyMesh, state, timeInState, from);
    const RigMeshes& m = MeshesOf(bodyMesh);
    out.push_back({m.torso, f.torso, true});
    out.push_back({m.head, f.head, rig->headTinted});
    for (int i = 0; i < 2; ++i) {
        out.push_back({m.arm, f.arm[i], true});
        out.push_back({m.leg, f.leg[i], bodyMesh == "Zombie"});
    }
}

Matrix4 Carry(std::string_view bodyMesh, std::string_view state, float timeInState,
              const Vector3& pointInBody, const PoseFrom* from) {
    const BodyRig* rig = FindBodyRig(bodyMesh);
    if (!rig) return Matrix4(1.0f);
    const Frames& f = FramesFor(*rig, bodyMesh, state, timeInState, from);
    if (pointInBody.y > rig->neckY) return f.head * Translate({0, -rig->neckY, 0});
    if (glm::length(pointInBody - rig->grip) < kGripReach) {
        // In the right hand: it follows the arm from where the arm holds it at rest.
        auto Release = [](const BodyRig& r) {
            return glm::inverse(Translate(r.shoulder) * Euler(ArmTowards(r, 0, r.grip)));
        };
        static const Matrix4 character = Release(*FindBodyRig("Character"));
        static const Matrix4 zombie = Release(*FindBodyRig("Zombie"));
        return f.arm[0] * (bodyMesh == "Zombie" ? zombie : character);
    }
    return f.torso * Translate({0, -rig->hipY, 0});
}

}  // namespace

void RegisterBodyAnimation() {
    for (const char* body : {"Character", "Zombie"}) RegisterPosedBody(body, {Pose, Carry});
}

}  // namespace hl
