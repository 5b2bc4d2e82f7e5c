#pragma once
// The navigation of a scene: its navmesh, path queries on it, and the agents walking it
// (scene.System<NavWorld>()). Agents move in Phase::Navigation, after Update.
//
// The mesh comes from ground boxes, either given to Build() or described in the scene by
// NavGround and NavObstacle components: when those change (one is enabled or disabled) the mesh
// is rebuilt from all enabled ones at the next query or navigation phase, and replaces whatever
// Build() made. A level therefore lists its ground tiles with a NavGround each.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavBox.h"
#include "platform/nav/NavPath.h"

namespace hl {

class GameObject;
class NavMesh;
class NavMeshAgent;
class NavMeshPreparation;
class NavGround;
class NavObstacle;
class NavSteering;
class NavAgentDriver;

class NavWorld final : public SceneSystem {
  public:
    NavWorld();
    ~NavWorld() override;

    NavBuildSettings settings;
    // How far a point may be from the mesh and still be moved onto it (half extents of the
    // search box) by path queries and destinations [wu].
    Vector3 queryExtents{2, 2, 2};

    // Replaces the mesh. False, with error() saying why, when nothing walkable results; the
    // world then has no mesh and its agents stand still.
    bool Build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles = {});
    // Starts building on worker threads the mesh of these boxes, for a later Build (or rebuild
    // from the scene's grounds and obstacles) from exactly these boxes and settings, which then
    // takes it instead of building; any other build goes on as without. The last twelve are
    // kept, across Clear too: a level prepares the next ones before its own is taken.
    void Prepare(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles = {});
    // Prepares the mesh of the grounds and obstacles of a clone of `root` (a level template,
    // say) placed where root is, listed in the order its activation would enable them. (A root
    // turned away from the identity may come out a rounding apart in its clone, which then
    // builds its own mesh.)
    void PrepareFor(const GameObject& root);
    // Whether the last build took a prepared mesh.
    bool builtAhead() const { return builtAhead_; }
    bool hasMesh();
    const std::string& error() const { return error_; }
    // Of the last build: tiles, polygons and its time in milliseconds.
    int builtTiles() const { return builtTiles_; }
    int builtPolygons() const { return builtPolygons_; }
    double buildMilliseconds() const { return buildMs_; }

    // Shortest path over the mesh; both ends are moved onto the mesh within queryExtents.
    // False (status Invalid, no corners) when an end is too far from it. A destination that
    // cannot be reached gives a Partial path to the nearest reachable point.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavPath& path);
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    // The mesh point nearest to p, if one lies within maxDistance.
    bool SamplePosition(const Vector3& p, float maxDistance, Vector3& out);

    // Runs the agents on `driver` instead of our own steering (null: our steering again); the
    // benchmarks' yardstick. Agents keep their state across a switch except their velocity.
    void UseDriver(std::unique_ptr<NavAgentDriver> driver);
    bool usesOwnSteering() const { return driver_ == nullptr; }
    size_t agentCount() const { return agents_.size(); }
    // One navigation step of every enabled agent (the navigation phase calls it).
    void StepAgents(float dt);

    void Run(Phase phase, Scene& scene) override;
    void Clear(Scene& scene) override;

    // Called by the components.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddSource(NavGround& ground);
    void RemoveSource(NavGround& ground);
    void AddSource(NavObstacle& obstacle);
    void RemoveSource(NavObstacle& obstacle);
    // The mesh, rebuilt first if its components changed; null when there is none.
    NavMesh* mesh();

  private:
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    void RebuildFromSources();

    std::unique_ptr<NavMesh> mesh_;
    std::string error_;
    int builtTiles_ = 0;
    int builtPolygons_ = 0;
    double buildMs_ = 0;
    bool builtAhead_ = false;
    std::vector<std::unique_ptr<NavMeshPreparation>> prepared_;  // the newest last
    std::vector<NavMeshAgent*> agents_;  // enabled agents; each removes itself when disabled
    std::vector<ObjectRef<NavGround>> grounds_;
    std::vector<ObjectRef<NavObstacle>> obstacles_;
    bool sourcesChanged_ = false;
    std::unique_ptr<NavSteering> steering_;
    std::unique_ptr<NavAgentDriver> driver_;
};

}  // namespace hl
