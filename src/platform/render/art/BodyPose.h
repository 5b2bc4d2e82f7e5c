#pragma once
// Bodies drawn as parts (torso, head, arms, legs), each with its own transform, posed from the
// animator's state. The game registers how each of its body meshes is posed; the renderer asks
// here.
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

// Seconds a change of state takes to fade in when PoseBody is given where it came from.
inline constexpr float kPoseBlendSeconds = 0.15f;

// How one body mesh is posed; each function is given the body mesh's name.
struct BodyPoser {
    // Appends the body's parts in the pose of `state` (the animator's last trigger) at
    // `timeInState` seconds since that trigger.
    void (*pose)(std::string_view bodyMesh, std::string_view state, float timeInState,
                 std::vector<PartPose>& out, const PoseFrom* from);
    // The motion, in body object space, of a thing rigidly attached at `pointInBody`.
    Matrix4 (*carry)(std::string_view bodyMesh, std::string_view state, float timeInState,
                     const Vector3& pointInBody, const PoseFrom* from);
};

// Poses `bodyMesh` with `poser` from now on; registering the name again replaces its poser.
// At start-up, before anything is drawn.
void RegisterPosedBody(std::string_view bodyMesh, BodyPoser poser);

// True for the meshes PoseBody animates.
bool IsPosedBody(std::string_view bodyMesh);

// Appends the parts of `bodyMesh` in the pose of `state` at `timeInState` seconds since the
// animator's trigger (time scaled by Animator.speed). Appends nothing for a mesh that is not a
// posed body.
void PoseBody(std::string_view bodyMesh, std::string_view state, float timeInState,
              std::vector<PartPose>& out, const PoseFrom* from = nullptr);

// The motion, in body object space, of a thing rigidly attached to the body at `pointInBody`
// (a gun, a helmet, a bomb on the back); identity at rest and for a mesh that is not a posed
// body. Draw such a thing at body * carry * inverse(body) * (its own world matrix), so that it
// stays in the hands or on the head as the body moves and falls.
Matrix4 BodyCarry(std::string_view bodyMesh, std::string_view state, float timeInState,
                  const Vector3& pointInBody, const PoseFrom* from = nullptr);

}  // namespace hl
