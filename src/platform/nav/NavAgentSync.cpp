#include "platform/nav/NavAgentSync.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl {
namespace {

// Farther than this between frames is a teleport, not a walk or a ride.
constexpr float kSlideDistance = 3.0f;
// Float noise of a world position written under a parent and read back.
constexpr float kSameEpsilon = 1e-4f;

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

bool SyncAgentFromTransform(const NavMesh& mesh, const Vector3& extents, NavMeshAgent& agent) {
    NavAgentState& st = agent.state();
    if (!agent.updatePosition && st.located) return true;
    const Vector3 p = agent.transform()->position();
    st.seen = p;
    if (st.located) {
        const Vector3 d = p - st.written;
        const float h2 = d.x * d.x + d.z * d.z;
        if (h2 <= kSameEpsilon * kSameEpsilon && std::fabs(d.y) <= kSameEpsilon) return true;
        if (h2 <= kSlideDistance * kSlideDistance && std::fabs(d.y) <= extents.y) {
            st.at = mesh.MoveAlong(st.at, p);
            return true;
        }
    }
    NavPoint pt;
    if (!mesh.Locate(p, extents, pt, st.located ? st.at.poly : 0)) {
        st.located = false;
        return false;
    }
    st.at = pt;
    st.located = true;
    st.written = p;
    return true;
}

void WriteAgentToTransform(NavMeshAgent& agent, float dt) {
    NavAgentState& st = agent.state();
    Transform& t = *agent.transform();
    if (agent.updatePosition) {
        // An agent that stayed where it was leaves its transform (and a body on it) alone.
        const Vector3 d = st.at.position - st.seen;
        if (glm::dot(d, d) > 1e-12f) t.SetPosition(st.at.position);
        st.written = st.at.position;
    }
    const Vector3 v = agent.velocity;
    if (!agent.updateRotation || v.x * v.x + v.z * v.z < 1e-4f) return;
    const Vector3 f = t.forward();
    const float current = std::atan2(f.x, f.z) * math::kRad2Deg;
    const float wanted = std::atan2(v.x, v.z) * math::kRad2Deg;
    const float delta = DeltaAngle(current, wanted);
    if (std::fabs(delta) < 1e-3f) return;
    const float stepMax = agent.angularSpeed * dt;
    const float yaw =
        current + (std::fabs(delta) <= stepMax ? delta : std::copysign(stepMax, delta));
    t.SetRotation(glm::angleAxis(yaw * math::kDeg2Rad, Vector3(0, 1, 0)));
}

}  // namespace hl
