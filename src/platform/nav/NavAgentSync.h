#pragma once
// Between an agent's transform and its point on the mesh, for both ways of stepping agents.
#include "platform/core/Math.h"

namespace hl {

class NavMesh;
class NavMeshAgent;

// Brings the agent's mesh point up to where its transform is now: a parent may have carried
// it, or the game may have moved it. A short move slides along the mesh from the old point,
// a long one looks for the nearest polygon. False when the agent is off the mesh.
bool SyncAgentFromTransform(const NavMesh& mesh, const Vector3& extents, NavMeshAgent& agent);

// Writes the mesh point to the transform and turns it towards the agent's velocity.
void WriteAgentToTransform(NavMeshAgent& agent, float dt);

}  // namespace hl
