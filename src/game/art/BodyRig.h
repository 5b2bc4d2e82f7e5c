#pragma once
// Joint places of the two posed bodies, in body space at rest (feet at the origin, facing +z),
// and the names of their part meshes in the library.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/art/MeshBuilder.h"

namespace hl {

struct BodyRig {
    std::string_view torso, head, arm, leg;  // part mesh names; arm and leg are right-handed
    float hipY;                              // pelvis height: the torso's pivot
    float hipX;                              // half the distance between the legs
    float neckY;                             // the head's pivot
    Vector3 shoulder;                        // right shoulder (x > 0); the left mirrors it
    float armLength;                         // shoulder to the centre of the hand
    bool headTinted;                         // the character's face keeps its skin colour
    Vector3 grip;  // what the right hand holds at rest (the gun, the sword) is carried from here
};

// Null for a mesh that is not a posed body.
const BodyRig* FindBodyRig(std::string_view bodyMesh);

// The part meshes of both bodies, and each body whole in its rest pose under its own name.
void AddBodyMeshes(MeshSet& set);

}  // namespace hl
