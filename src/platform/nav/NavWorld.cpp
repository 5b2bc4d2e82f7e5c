/*
 * Keeps one navmesh for the scene's grounds and obstacles and moves the agents over it. Sources
 * coming or going only set sourcesChanged_, and the next mesh() call rebuilds, so a batch of
 * changes costs one build; queries and steps go through mesh() for that reason. A new mesh voids
 * the polygon references the agents hold, so SetMesh puts it in place. In the Navigation phase the
 * driver moves the agents if there is one, else steering_.
 */
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgentDriver.h"
#include "platform/nav/NavGround.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSteering.h"

namespace hl {

namespace {
// Matches by id and closes the gap in place, so the rest keep their order.
template <class T>
void Unlist(std::vector<ObjectRef<T>>& list, T& item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ObjectRef<T>& r) { return r.Id() == item.Id(); }),
               list.end());
}

// The grounds and obstacles of a tree, in the order activating it enables them.
void CollectSources(const GameObject& go, std::vector<NavBox>& walkable,
                    std::vector<NavBox>& holes) {
    if (!go.activeSelf()) return;
    for (const auto& c : go.components()) {
        const Component& component = *c;
        if (!component.enabled()) continue;
        // The exact type is compared, which is what makes the static_cast valid.
        if (typeid(component) == typeid(NavGround))
            walkable.push_back(static_cast<const NavGround&>(component).WorldBox());
        else if (typeid(component) == typeid(NavObstacle))
            holes.push_back(static_cast<const NavObstacle&>(component).WorldBox());
    }
    for (const Transform* child : go.transform().children())
        CollectSources(*child->gameObject(), walkable, holes);
}
}  // namespace

NavWorld::NavWorld() : steering_(std::make_unique<NavSteering>()) {}
NavWorld::~NavWorld() = default;

void NavWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    // Polygon references name the old mesh: every agent finds its place again.
    for (NavMeshAgent* a : agents_) {
        NavAgentState& st = a->state();
        st.located = false;
        st.targetPoly = 0;
        st.driverIndex = -1;
        if (a->hasPath) st.requested = true;
    }
    // The driver lets go while the old mesh still exists; the assignment below frees it.
    if (driver_) driver_->Reset();
    mesh_ = std::move(mesh);
}

bool NavWorld::Build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles) {
    NavBuildStats stats;
    dtNavMesh* built = nullptr;
    const auto ahead = std::find_if(prepared_.begin(), prepared_.end(), [&](const auto& p) {
        return p->Matches(walkable, obstacles, settings);
    });
    // Take works once only, so the preparation leaves the list whether or not it gave a mesh.
    if (ahead != prepared_.end()) {
        built = (*ahead)->Take(stats, error_);
        prepared_.erase(ahead);
    } else {
        built = BuildNavMesh(walkable, obstacles, settings, stats, error_);
    }
    builtAhead_ = stats.prepared;
    builtTiles_ = stats.tiles;
    builtPolygons_ = stats.polygons;
    buildMs_ = stats.milliseconds;
    // A failed build drops the old mesh too, and StepAgents then does nothing.
    SetMesh(built ? std::make_unique<NavMesh>(built) : nullptr);
    if (!built) error_ = "navigation: " + error_;
    return built != nullptr;
}

void NavWorld::Prepare(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles) {
    // The same boxes asked for twice keep their one preparation and its place in line. With 12
    // held, a new one drops the front, the longest kept.
    for (const auto& p : prepared_)
        if (p->Matches(walkable, obstacles, settings)) return;
    // Room for every level a random pick may open next.
    constexpr size_t kKept = 12;
    // The oldest stops before another starts.
    if (prepared_.size() >= kKept) prepared_.erase(prepared_.begin());
    prepared_.push_back(std::make_unique<NavMeshPreparation>(walkable, obstacles, settings));
}

void NavWorld::PrepareFor(const GameObject& root) {
    std::vector<NavBox> walkable, holes;
    CollectSources(root, walkable, holes);
    if (!walkable.empty()) Prepare(walkable, holes);
}

void NavWorld::RebuildFromSources() {
    // Cleared before the build and left so if it fails: mesh() then returns null without trying
    // again until a source changes.
    sourcesChanged_ = false;
    std::vector<NavBox> walkable, holes;
    for (auto& g : grounds_)
        if (NavGround* c = g.get()) walkable.push_back(c->WorldBox());
    for (auto& o : obstacles_)
        if (NavObstacle* c = o.get()) holes.push_back(c->WorldBox());
    Build(walkable, holes);
}

NavMesh* NavWorld::mesh() {
    if (sourcesChanged_) RebuildFromSources();
    return mesh_.get();
}

bool NavWorld::hasMesh() {
    return mesh() != nullptr;
}

bool NavWorld::CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) {
    path.Clear();
    NavMesh* m = mesh();
    NavPoint a, b;
    // Failing here leaves path as Clear made it, Invalid and empty. A Partial path counts as
    // success below.
    if (!m || !m->Locate(from, queryExtents, a) || !m->Locate(to, queryExtents, b)) return false;
    path.status = m->Corners(a, b, path.corners);
    return path.status != NavPathStatus::Invalid;
}

bool NavWorld::CalculatePath(const Vector3& from, const Vector3& to,
                             std::vector<Vector3>& corners) {
    NavPath path;
    const bool ok = CalculatePath(from, to, path);
    corners = std::move(path.corners);
    return ok;
}

bool NavWorld::SamplePosition(const Vector3& p, float maxDistance, Vector3& out) {
    NavMesh* m = mesh();
    NavPoint pt;
    if (!m || !(maxDistance > 0) ||
        !m->Locate(p, Vector3(maxDistance, maxDistance, maxDistance), pt))
        return false;
    // The extents span a box, whose corners lie beyond maxDistance: with 2, a point off by (1.5,
    // 0, 1.5) fits the box, but 4.5 > 4 refuses it and out stays untouched.
    const Vector3 d = pt.position - p;
    if (glm::dot(d, d) > maxDistance * maxDistance) return false;
    out = pt.position;
    return true;
}

void NavWorld::UseDriver(std::unique_ptr<NavAgentDriver> driver) {
    if (!driver && !driver_) return;
    // The outgoing driver gives up each agent before it is destroyed, and agents under way are
    // marked to be planned afresh. A null driver hands them back to steering_.
    for (NavMeshAgent* a : agents_) {
        if (driver_) driver_->Remove(*a);
        a->velocity = Vector3(0, 0, 0);
        if (a->hasPath) a->state().requested = true;
    }
    driver_ = std::move(driver);
}

void NavWorld::StepAgents(float dt) {
    NavMesh* m = mesh();
    // mesh() comes first, so changed sources are rebuilt even with no agents. A dt of zero must
    // stop here, since the steering divides by it.
    if (!m || agents_.empty() || !(dt > 0)) return;
    if (driver_)
        driver_->Step(*m, queryExtents, agents_, dt);
    else
        steering_->Step(*m, queryExtents, agents_, dt);
}

void NavWorld::Run(Phase phase, Scene&) {
    if (phase == Phase::Navigation) StepAgents(Time::deltaTime);
}

void NavWorld::Clear(Scene&) {
    // A slot of -1 marks an agent as unlisted, so a later RemoveAgent returns early. The
    // preparations in prepared_ outlive the clearing.
    for (NavMeshAgent* a : agents_) a->state().slot = -1;
    agents_.clear();
    grounds_.clear();
    obstacles_.clear();
    sourcesChanged_ = false;
    if (driver_) driver_->Reset();
    mesh_.reset();
    error_.clear();
}

void NavWorld::AddAgent(NavMeshAgent& agent) {
    NavAgentState& st = agent.state();
    if (st.slot >= 0) return;
    st.slot = static_cast<int>(agents_.size());
    st.located = false;
    st.driverIndex = -1;
    agents_.push_back(&agent);
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    NavAgentState& st = agent.state();
    if (st.slot < 0 || st.slot >= static_cast<int>(agents_.size()) ||
        agents_[static_cast<size_t>(st.slot)] != &agent)
        return;
    if (driver_) driver_->Remove(agent);
    // The last agent fills the gap: removing A from A, B, C leaves C, B, and C's slot goes from 2
    // to 0. If the agent is itself the last, these lines act on it, so its slot becomes -1 only
    // afterwards.
    agents_[static_cast<size_t>(st.slot)] = agents_.back();
    agents_[static_cast<size_t>(st.slot)]->state().slot = st.slot;
    agents_.pop_back();
    st.slot = -1;
}

void NavWorld::AddSource(NavGround& ground) {
    grounds_.emplace_back(&ground);
    sourcesChanged_ = true;
}
void NavWorld::RemoveSource(NavGround& ground) {
    Unlist(grounds_, ground);
    sourcesChanged_ = true;
}
void NavWorld::AddSource(NavObstacle& obstacle) {
    obstacles_.emplace_back(&obstacle);
    sourcesChanged_ = true;
}
void NavWorld::RemoveSource(NavObstacle& obstacle) {
    Unlist(obstacles_, obstacle);
    sourcesChanged_ = true;
}

}  // namespace hl
