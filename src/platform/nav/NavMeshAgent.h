#pragma once
// An agent that walks its object over the navmesh to a destination: it follows the path's
// corners at `speed` (speeding up and slowing down within `acceleration`), turns towards its
// motion at `angularSpeed`, keeps apart from other agents by the sum of their radii, and never
// leaves the mesh. It moves in the navigation phase, right after Update, and works in world
// space, so an agent under a moving parent is carried by it and steers from where it is taken.
// A disabled agent (or one on a hidden object) does nothing and other agents ignore it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavAgentState.h"
#include "platform/nav/NavPath.h"

namespace hl {

class NavWorld;

class NavMeshAgent final : public Component {
  public:
    NavMeshAgent();

    float speed = 3.5f;          // top speed along the path [wu/s]
    float angularSpeed = 120;    // turn rate of the transform towards the motion [deg/s]
    float acceleration = 8;      // change of velocity [wu/s^2]
    float stoppingDistance = 0;  // it stops this close to the destination [wu]
    bool autoBraking = true;     // slows down so as to stop at the destination
    float radius = 0.5f;         // other agents are kept this far plus their own radius [wu]
    bool updatePosition = true;  // off: the transform's position is neither read nor written
    bool updateRotation = true;  // off: the transform is not turned

    // Run state, written by the navigation world every frame.
    Vector3 destination{0, 0, 0};  // on the mesh once planned
    bool hasPath = false;          // following a path; cleared on arrival and by ResetPath
    float remainingDistance = 0;   // along the path's corners [wu]
    Vector3 velocity{0, 0, 0};     // [wu/s]
    bool isStopped = false;        // keeps the path but brakes to a halt
    NavPathStatus pathStatus = NavPathStatus::Invalid;

    // Planned in the next navigation phase (this frame when called from Update). A destination
    // farther from the mesh than NavWorld::queryExtents is refused: no path, pathStatus
    // Invalid; a nearer one is moved onto the mesh.
    void SetDestination(const Vector3& target);
    // Drops the path and stops at once.
    void ResetPath();
    // Puts the agent on the mesh point nearest to `position` at once, without walking.
    // False when nothing of the mesh is near.
    bool Warp(const Vector3& position);
    bool pathPending() const { return state_.requested; }
    // Where the agent stands on the mesh (its transform's position when updatePosition is on).
    Vector3 nextPosition() const { return state_.at.position; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine state of the navigation world.
    NavAgentState& state() { return state_; }

  private:
    NavWorld* World() const;
    NavAgentState state_;
};

}  // namespace hl
