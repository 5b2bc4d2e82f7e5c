/*
 * Sets the destination once, then checks the distance on every update; `arrived` stays true even
 * if the object leaves again.
 */
#include "platform/demo/WalkTo.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl {

void WalkTo::Start() {
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetDestination(target);
}

void WalkTo::Update() {
    // Height is ignored, so an object whose origin sits above the target still arrives.
    Vector3 flat = transform()->position() - target;
    flat.y = 0;
    if (glm::length(flat) <= arriveDistance) arrived = true;
}

}  // namespace hl
