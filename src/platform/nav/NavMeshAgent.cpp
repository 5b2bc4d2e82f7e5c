#include "platform/nav/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"

namespace hl {

namespace {
// Most paths have this many corners at most; the room is taken with the agent, so that a
// pooled one planning its first path in the middle of play allocates nothing.
constexpr size_t kUsualCorners = 4;
}  // namespace

NavMeshAgent::NavMeshAgent() {
    state_.corners.reserve(kUsualCorners);
}

NavWorld* NavMeshAgent::World() const {
    GameObject* go = gameObject();
    return go && go->scene() ? &go->scene()->System<NavWorld>() : nullptr;
}

void NavMeshAgent::SetDestination(const Vector3& target) {
    destination = target;
    state_.requested = true;
}

void NavMeshAgent::ResetPath() {
    state_.requested = false;
    state_.corners.clear();
    state_.corner = 0;
    state_.plannedFor = destination;
    hasPath = false;
    remainingDistance = 0;
    velocity = Vector3(0, 0, 0);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavWorld* world = World();
    NavMesh* mesh = world ? world->mesh() : nullptr;
    NavPoint pt;
    if (!mesh || !mesh->Locate(position, world->queryExtents, pt)) return false;
    state_.at = pt;
    state_.located = true;
    velocity = Vector3(0, 0, 0);
    transform()->SetPosition(pt.position);
    state_.written = pt.position;
    if (hasPath) state_.requested = true;  // the old corners were for the old place
    return true;
}

void NavMeshAgent::OnEnable() {
    // Run state copied from another agent (a clone) means nothing here.
    hasPath = false;
    velocity = Vector3(0, 0, 0);
    remainingDistance = 0;
    state_.corners.clear();
    state_.plannedFor = destination;
    if (NavWorld* w = World()) w->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavWorld* w = World()) w->RemoveAgent(*this);
    ResetPath();
    state_.located = false;
}

}  // namespace hl
