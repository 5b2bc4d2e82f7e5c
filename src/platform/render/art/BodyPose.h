#pragma once
// Procedural animation of the two bodies, "Character" and "Zombie": a body is drawn as parts
// (torso, head, arms, legs) each with its own transform, posed from the animator's state.
#include <string_view>
#include <vector>

#include "platform/render/art/MeshData.h"

namespace hl {

struct PartPose {
    const MeshData* mesh = nullptr;
    Matrix4 local{1.0f};  // part to body object space (the object's feet at the origin)
    bool tinted = true;   // false: the part ignores the material colour (its vertex a is 0)
};

// Where the body came from when its state last changed: the old state and the time it had
// reached in it. Given to PoseBody, the new pose fades in from the old one instead of snapping.
struct PoseFrom {
    std::string_view state;
    float timeInState = 0;
};

// True for the meshes PoseBody animates.
bool IsPosedBody(std::string_view bodyMesh);

// Appends the parts of `bodyMesh` ("Character" or "Zombie") in the pose of `state` (the
// animator's last trigger: "isRun", "isIdle", "isDie", "isThrow", "isShuriken", "isIdleFire",
// "isFall", "isSwordDash", "isSuicide", "isShield"; unknown or empty reads as "isIdle") at
// `timeInState` seconds since that trigger. Loops where the motion loops, holds the last pose
// where it ends (a death stays down). Scale time by Animator.speed before calling.
// Appends nothing for a mesh that is not a posed body.
void PoseBody(std::string_view bodyMesh, std::string_view state, float timeInState,
              std::vector<PartPose>& out, const PoseFrom* from = nullptr);

// Seconds a change of state takes to fade in when PoseBody is given where it came from.
inline constexpr float kPoseBlendSeconds = 0.15f;

// The motion, in body object space, of a thing rigidly attached to the body at `pointInBody`
// (a gun, a helmet, a bomb on the back): the right hand's near the grip where a gun or sword is
// held, the head's above the neck, the torso's elsewhere. Identity at rest. Draw such a thing at
// body * carry * inverse(body) * (its own world matrix), so that a gun stays in the hands and a
// helmet on the head as the body moves and falls.
Matrix4 BodyCarry(std::string_view bodyMesh, std::string_view state, float timeInState,
                  const Vector3& pointInBody, const PoseFrom* from = nullptr);

}  // namespace hl
