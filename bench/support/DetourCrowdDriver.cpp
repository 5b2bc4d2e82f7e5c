/*
 * Moves the agents with one dtCrowd. Step makes sure the crowd is large enough, carries each
 * agent's transform, settings and destination into it, updates it once and copies positions and
 * velocities back. An agent's state keeps its slot in driverIndex, with -1 for an agent outside
 * the crowd. A slot means something only in the crowd that gave it, so Ensure clears the indexes
 * whenever it makes a new one.
 */
#include "support/DetourCrowdDriver.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav/NavAgentSync.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl {
namespace {

// DetourCrowd slows down in proportion to the distance left, so it never quite gets there.
constexpr float kArriveEpsilon = 0.05f;

// The memset gives the fields not set below a known zero. A stopped agent stays in the crowd with
// a top speed of 0, so others still steer around it.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = a.radius;
    p.height = 2.0f;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.isStopped ? 0.0f : a.speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// Compares just what can differ between agents or change: the ranges follow from the radius and
// the rest is constant. A new setting taken from the agent in ParamsOf must be compared here too,
// or its changes never reach the crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
}

}  // namespace

DetourCrowdDriver::~DetourCrowdDriver() {
    dtFreeCrowd(crowd_);
}

// The crowd only grows. It stays bound to the mesh it was made with and another mesh is not
// noticed here, so a change of mesh needs Reset first.
void DetourCrowdDriver::Ensure(NavMesh& mesh, const std::vector<NavMeshAgent*>& agents) {
    float radius = 0.5f;
    for (auto* a : agents) radius = std::max(radius, a->radius);
    if (crowd_ && static_cast<int>(agents.size()) <= capacity_ && radius <= maxRadius_) return;
    // Made again, larger: every agent joins the new crowd.
    dtFreeCrowd(crowd_);
    // Doubles from 64 until the agents fit: 100 agents get 128 slots.
    capacity_ = 64;
    while (capacity_ < static_cast<int>(agents.size())) capacity_ *= 2;
    maxRadius_ = radius;
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity_, maxRadius_, mesh.mesh());
    for (auto* a : agents) a->state().driverIndex = -1;
}

void DetourCrowdDriver::Reset() {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    maxRadius_ = 0;
}

void DetourCrowdDriver::Remove(NavMeshAgent& agent) {
    NavAgentState& st = agent.state();
    if (crowd_ && st.driverIndex >= 0) crowd_->removeAgent(st.driverIndex);
    st.driverIndex = -1;
}

void DetourCrowdDriver::Step(NavMesh& mesh, const Vector3& extents,
                             const std::vector<NavMeshAgent*>& agents, float dt) {
    Ensure(mesh, agents);
    for (NavMeshAgent* ap : agents) {
        NavMeshAgent& a = *ap;
        NavAgentState& st = a.state();
        // An agent that cannot be placed on the mesh leaves the crowd; its index of -1 makes the
        // loop after the update pass over it.
        if (!SyncAgentFromTransform(mesh, extents, a)) {
            Remove(a);
            continue;
        }
        const dtCrowdAgentParams params = ParamsOf(a);
        const float* p = &st.at.position.x;
        if (st.driverIndex >= 0) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(st.driverIndex);
            // Compares where the crowd has the agent with where the transform now puts it, on the
            // ground plane only. Up to 3 units the corridor is dragged along, and its own position
            // is taken back because it may stop short at an edge; below 0.0001 it counts as
            // rounding.
            const float moved = dtVdist2D(ag->npos, p);
            if (moved > 3.0f) {
                Remove(a);  // a teleport: join again where it is
            } else if (moved > 1e-4f) {
                ag->corridor.movePosition(p, mesh.query(), mesh.filter());
                dtVcopy(ag->npos, ag->corridor.getPos());
            }
            // The index is tested again because a teleport has just cleared it.
            if (st.driverIndex >= 0 && !SameParams(ag->params, params))
                crowd_->updateAgentParameters(st.driverIndex, &params);
        }
        if (st.driverIndex < 0) {
            st.driverIndex = crowd_->addAgent(p, &params);
            if (st.driverIndex < 0) continue;
            // A newly added agent has no target in the crowd, so one that was under way must ask
            // again.
            if (a.hasPath) st.requested = true;
        }
        if (a.destination != st.plannedFor) st.requested = true;
        if (st.requested) {
            st.requested = false;
            NavPoint target;
            if (mesh.Locate(a.destination, extents, target, st.targetPoly)) {
                st.targetPoly = target.poly;
                a.destination = target.position;
                crowd_->requestMoveTarget(st.driverIndex, target.poly, &target.position.x);
                a.hasPath = true;
                a.pathStatus = NavPathStatus::Complete;
            } else {
                a.hasPath = false;
                a.pathStatus = NavPathStatus::Invalid;
                crowd_->resetMoveTarget(st.driverIndex);
            }
            // Stored after the destination was moved onto the mesh; otherwise the two would differ
            // and a new path be requested in every step. An unreachable destination is stored as
            // well and so not retried until it changes.
            st.plannedFor = a.destination;
        } else if (!a.hasPath &&
                   crowd_->getAgent(st.driverIndex)->targetState != DT_CROWDAGENT_TARGET_NONE) {
            crowd_->resetMoveTarget(st.driverIndex);  // ResetPath, or arrived
        }
    }

    // Runs once all agents are in place, so that they avoid each other's present positions.
    crowd_->update(dt, nullptr);

    for (NavMeshAgent* ap : agents) {
        NavMeshAgent& a = *ap;
        NavAgentState& st = a.state();
        if (st.driverIndex < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(st.driverIndex);
        st.at.position = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
        st.at.poly = ag->corridor.getFirstPoly();
        a.velocity = Vector3(ag->vel[0], ag->vel[1], ag->vel[2]);
        if (a.hasPath) {
            // The straight distance on the ground, not the length of the path. With a
            // stoppingDistance of 0 the agent arrives within 0.05.
            a.remainingDistance = dtVdist2D(ag->npos, &a.destination.x);
            if (a.remainingDistance <= std::max(a.stoppingDistance, kArriveEpsilon)) {
                a.hasPath = false;
                a.velocity = Vector3(0, 0, 0);
                crowd_->resetMoveTarget(st.driverIndex);
            }
        }
        WriteAgentToTransform(a, dt);
    }
}

}  // namespace hl
