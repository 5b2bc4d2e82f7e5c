#include "platform/nav/NavSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Prefetch.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgentSync.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl {
namespace {

constexpr float kArriveEpsilon = 1e-3f;
constexpr float kCornerReach = 0.05f;
// A path the agent cannot make way on (a push sent it round a corner) is planned again.
constexpr float kReplanAfter = 0.5f;
constexpr int kSeparationIterations = 3;
// Agents whose heights differ more than this are on different floors.
constexpr float kSeparationHeight = 1.0f;
// Overlapping neighbours of an agent in a packed crowd, each pair counted once: six around it
// when packed evenly, a few more when pressed.
constexpr size_t kPairsPerAgent = 4;

// The agents and their transforms lie all over the heap: those a few places ahead are asked
// for while the current one is read, the transform once its agent has arrived.
constexpr size_t kAgentAhead = kPrefetchAhead;
constexpr size_t kTransformAhead = kPrefetchAhead / 2;

void PrefetchAhead(const std::vector<NavMeshAgent*>& agents, size_t i) {
    if (i + kAgentAhead < agents.size()) Prefetch(agents[i + kAgentAhead], sizeof(NavMeshAgent));
    if (i + kTransformAhead < agents.size())
        Prefetch(agents[i + kTransformAhead]->transform(), sizeof(Transform));
}

float Length2D(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDelta) {
    const Vector3 d = to - from;
    const float len = std::sqrt(glm::dot(d, d));
    if (len <= maxDelta || len < 1e-9f) return to;
    return from + d * (maxDelta / len);
}

void Refuse(NavMeshAgent& a) {
    NavAgentState& st = a.state();
    st.corners.clear();
    st.corner = 0;
    st.plannedFor = a.destination;
    a.hasPath = false;
    a.pathStatus = NavPathStatus::Invalid;
    a.remainingDistance = 0;
}

}  // namespace

void NavSteering::Plan(const NavMesh& mesh, const Vector3& extents, NavMeshAgent& a) {
    NavAgentState& st = a.state();
    st.requested = false;
    st.blockedTime = 0;
    NavPoint target;
    if (!st.located || !mesh.Locate(a.destination, extents, target, st.targetPoly)) {
        Refuse(a);
        return;
    }
    st.targetPoly = target.poly;
    a.destination = target.position;
    st.plannedFor = a.destination;
    st.corner = 0;
    st.corners.clear();
    NavPathStatus status = NavPathStatus::Complete;
    if (mesh.StraightLine(st.at, target)) {
        st.corners.push_back(target.position);
    } else {
        // Straight into the agent's own list, whose room is kept from path to path.
        status = mesh.Corners(st.at, target, st.corners);
        if (status == NavPathStatus::Invalid) {
            Refuse(a);
            return;
        }
        if (st.corners.size() > 1) st.corners.erase(st.corners.begin());
    }
    a.hasPath = true;
    a.pathStatus = status;
}

void NavSteering::Step(const NavMesh& mesh, const Vector3& extents,
                       const std::vector<NavMeshAgent*>& agents, float dt) {
    const size_t n = agents.size();
    active_.assign(n, false);
    next_.resize(n);

    // 1. Where the transforms are now (a parent may have carried them), and new destinations.
    for (size_t i = 0; i < kAgentAhead && i < n; ++i) Prefetch(agents[i], sizeof(NavMeshAgent));
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(agents, i);
        NavMeshAgent& a = *agents[i];
        NavAgentState& st = a.state();
        if (!SyncAgentFromTransform(mesh, extents, a)) continue;
        active_[i] = true;
        // A destination written as a field (from data or a scenario) counts as a request.
        if (a.destination != st.plannedFor) st.requested = true;
        if (st.requested || (a.hasPath && st.blockedTime > kReplanAfter)) Plan(mesh, extents, a);
    }

    // 2. Steering: towards the next corner at speed, braking for the last one.
    for (size_t i = 0; i < n; ++i) {
        if (!active_[i]) continue;
        NavMeshAgent& a = *agents[i];
        NavAgentState& st = a.state();
        const Vector3 pos = st.at.position;
        Vector3 desired(0, 0, 0);
        bool arrive = false;
        float toLast = 0;  // what is left to walk after the corner headed for
        if (a.hasPath && !st.corners.empty()) {
            const float reach = std::max(kCornerReach, a.speed * dt);
            while (st.corner + 1 < st.corners.size() &&
                   Length2D(st.corners[st.corner] - pos) <= reach)
                ++st.corner;
            for (size_t c = st.corner + 1; c < st.corners.size(); ++c)
                toLast += Length2D(st.corners[c] - st.corners[c - 1]);
            const Vector3 to = st.corners[st.corner] - pos;
            const float toCorner = Length2D(to);
            a.remainingDistance = toCorner + toLast;
            const bool lastLeg = st.corner + 1 == st.corners.size();
            const float stopAt = std::max(a.stoppingDistance, kArriveEpsilon);
            if (lastLeg && a.remainingDistance <= stopAt) {
                arrive = true;
            } else if (!a.isStopped && toCorner > 1e-6f) {
                float s = a.speed;
                if (a.autoBraking && lastLeg)
                    s = std::min(
                        s, std::sqrt(2 * a.acceleration *
                                     std::max(a.remainingDistance - a.stoppingDistance, 0.0f)));
                desired = Vector3(to.x, 0, to.z) * (s / toCorner);
            }
        }
        if (arrive) {
            a.hasPath = false;
            a.velocity = Vector3(0, 0, 0);
            st.corners.clear();
            next_[i] = pos;
            continue;
        }
        a.velocity = MoveTowards(a.velocity, desired, a.acceleration * dt);
        Vector3 step = a.velocity * dt;
        if (a.hasPath && st.corner + 1 == st.corners.size()) {
            // Never past the destination within one frame.
            const float left = a.remainingDistance - a.stoppingDistance;
            const float len = Length2D(step);
            if (len >= left && len > 0) {
                step *= std::max(left, 0.0f) / len;
                a.velocity = step / dt;
            }
        }
        next_[i] = pos + step;
    }

    // 3. Overlapping agents pushed apart by the sum of their radii.
    Separate(agents);

    // 4. Slide along the mesh to the new points, and back to the transforms.
    for (size_t i = 0; i < n; ++i) {
        if (!active_[i]) continue;
        NavMeshAgent& a = *agents[i];
        NavAgentState& st = a.state();
        const Vector3 before = st.at.position;
        const Vector3 target = next_[i] + push_[i];
        if (target != before) st.at = mesh.MoveAlong(st.at, target);
        // Speed that was not made good (others in the way, a wall) is lost, so that a packed
        // crowd stops pressing in instead of squeezing together at full speed.
        const Vector3 asked = a.velocity * dt;
        const float asked2 = asked.x * asked.x + asked.z * asked.z;
        if (asked2 > 1e-12f) {
            const Vector3 made = st.at.position - before;
            const float along = (made.x * asked.x + made.z * asked.z) / asked2;
            a.velocity *= std::clamp(along, 0.0f, 1.0f);
            if (a.hasPath && along < 0.25f)
                st.blockedTime += dt;
            else
                st.blockedTime = 0;
        }
        WriteAgentToTransform(a, dt);
    }
}

void NavSteering::Separate(const std::vector<NavMeshAgent*>& agents) {
    const size_t n = agents.size();
    push_.assign(n, Vector3(0, 0, 0));
    radius_.resize(n);
    // Room for a packed crowd's overlaps, taken as the crowd grows rather than at the first
    // overlaps, which may come in the middle of steady play.
    scratch_.reserve(n);
    at_.reserve(n);
    weight_.reserve(n);
    if (found_.size() < n * kPairsPerAgent) found_.resize(n * kPairsPerAgent);
    blockStart_.resize(n);
    float maxRadius = 0;
    for (size_t i = 0; i < n; ++i) {
        radius_[i] = active_[i] ? agents[i]->radius : 0;
        maxRadius = std::max(maxRadius, radius_[i]);
    }
    if (maxRadius <= 0) return;
    hash_.Build(next_, active_, 2 * maxRadius);

    // From the last agent down, each meets only the agents after it, so that every pair is
    // found once and no candidate is turned away for its index. Every candidate is written and
    // only the overlapping ones kept: no branch to guess.
    hash_.AdmitNone();
    size_t found = 0;
    for (size_t i = n; i-- > 0;) {
        blockStart_[i] = found;
        if (!active_[i]) continue;
        const Vector3 p = next_[i];
        const float ri = radius_[i];
        const int self = static_cast<int>(i);
        hash_.ForEachAdmittedNear(
            p, [&](const NavSpatialHash::Entry* e, const NavSpatialHash::Entry* end) {
                const size_t room = found + static_cast<size_t>(end - e);
                if (found_.size() < room) found_.resize(std::max(room, 2 * found_.size()));
                Pair* out = found_.data();
                for (; e != end; ++e) {
                    const Vector3 d = e->point - p;
                    const float reach = ri + radius_[static_cast<size_t>(e->index)];
                    out[found] = {self, e->index, reach};
                    found += static_cast<size_t>(d.x * d.x + d.z * d.z < reach * reach) &
                             static_cast<size_t>(std::fabs(d.y) < kSeparationHeight);
                }
            });
        hash_.Admit(i);
    }
    if (found == 0) return;

    // Each pass moves both agents of an overlapping pair half the overlap apart, averaged over
    // an agent's pairs so that a packed crowd settles instead of jittering.
    scratch_.assign(n, Vector3(0, 0, 0));
    weight_.assign(n, 0);
    at_.resize(n);
    for (int it = 0; it < kSeparationIterations; ++it) {
        std::fill(scratch_.begin(), scratch_.end(), Vector3(0, 0, 0));
        std::fill(weight_.begin(), weight_.end(), 0.0f);
        for (size_t k = 0; k < n; ++k) at_[k] = next_[k] + push_[k];
        bool any = false;
        // Agent by agent from the first (found_ holds them from the last down), each one's
        // pairs as they came: the sums depend on the order.
        auto part = [&](const Pair& pair) {
            const size_t si = static_cast<size_t>(pair.i), sj = static_cast<size_t>(pair.j);
            Vector3 d = at_[si] - at_[sj];
            d.y = 0;
            float dist = Length2D(d);
            const float pen = pair.reach - dist;
            if (pen <= 0) return;
            if (dist < 1e-5f) {
                // On top of each other: a direction of their own, the same every run.
                const float angle =
                    static_cast<float>((pair.i * 7919 + pair.j * 104729) % 360) * math::kDeg2Rad;
                d = Vector3(std::cos(angle), 0, std::sin(angle));
                dist = 1;
            }
            const Vector3 corr = d * (0.5f * pen / dist);
            scratch_[si] += corr;
            scratch_[sj] -= corr;
            weight_[si] += 1;
            weight_[sj] += 1;
            any = true;
        };
        for (size_t i = 0; i < n; ++i)
            for (size_t k = blockStart_[i], end = PairsEnd(i, found); k < end; ++k) part(found_[k]);
        if (!any) break;
        for (size_t k = 0; k < n; ++k)
            if (weight_[k] > 0) push_[k] += scratch_[k] / weight_[k];
    }
}

}  // namespace hl
