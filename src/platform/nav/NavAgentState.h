#pragma once
// What the navigation world keeps on each agent between frames. Engine state, not for the game.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"

namespace hl {

struct NavAgentState {
    int slot = -1;                 // index in the world's agent list; -1 when not listed
    bool located = false;          // `at` is a point on the current mesh
    NavPoint at;                   // where the agent stands on the mesh
    Vector3 written{0, 0, 0};      // the world position last written to the transform
    Vector3 seen{0, 0, 0};         // the transform's world position when this frame began
    bool requested = false;        // a destination waits to be planned
    Vector3 plannedFor{0, 0, 0};   // the destination the current path was planned for
    uint32_t targetPoly = 0;       // the destination's polygon, tried first when it moves
    std::vector<Vector3> corners;  // what is left to walk, the start excluded
    size_t corner = 0;             // the corner walked to
    float blockedTime = 0;         // seconds the agent has made much less way than it asked
    int driverIndex = -1;          // its index in an outside driver (NavAgentDriver)
};

}  // namespace hl
