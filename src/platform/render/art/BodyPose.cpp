/*
 * Keeps one process-wide list that pairs body mesh names with their pose and carry functions, and
 * forwards each request to the pair held under that name. Registration has to be over before
 * drawing starts: Find returns a pointer into the vector, which a later registration may
 * reallocate.
 */
#include "platform/render/art/BodyPose.h"

#include <string>
#include <utility>

namespace hl {

namespace {

// A handful of bodies, looked up for every renderer drawn: a short list beats a map.
std::vector<std::pair<std::string, BodyPoser>>& Posers() {
    // Built on first call, so a registration made during static initialisation finds the list
    // ready.
    static std::vector<std::pair<std::string, BodyPoser>> posers;
    return posers;
}

const BodyPoser* Find(std::string_view bodyMesh) {
    for (const auto& [name, poser] : Posers())
        if (name == bodyMesh) return &poser;
    return nullptr;
}

}  // namespace

void RegisterPosedBody(std::string_view bodyMesh, BodyPoser poser) {
    for (auto& [name, existing] : Posers())
        if (name == bodyMesh) {
            // Written only when a function differs, so repeating a registration leaves the list
            // untouched.
            if (existing.pose != poser.pose || existing.carry != poser.carry) existing = poser;
            return;
        }
    Posers().emplace_back(std::string(bodyMesh), poser);
}

bool IsPosedBody(std::string_view bodyMesh) {
    return Find(bodyMesh) != nullptr;
}

void PoseBody(std::string_view bodyMesh, std::string_view state, float timeInState,
              std::vector<PartPose>& out, const PoseFrom* from) {
    if (const BodyPoser* poser = Find(bodyMesh))
        poser->pose(bodyMesh, state, timeInState, out, from);
}

Matrix4 BodyCarry(std::string_view bodyMesh, std::string_view state, float timeInState,
                  const Vector3& pointInBody, const PoseFrom* from) {
    const BodyPoser* poser = Find(bodyMesh);
    return poser ? poser->carry(bodyMesh, state, timeInState, pointInBody, from) : Matrix4(1.0f);
}

}  // namespace hl
