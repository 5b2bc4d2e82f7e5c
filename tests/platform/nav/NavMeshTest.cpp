// Navmesh builds from boxes and the path queries on it, on real Recast/Detour.
#include <string>

#include "NavTestKit.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavGround.h"
#include "platform/nav/NavObstacle.h"

namespace hl::navtest {
namespace {

using NavMeshTest = NavTest;

// Whether p lies inside the box's footprint grown by margin.
bool InFootprint(const NavBox& box, const Vector3& p, float margin) {
    const float rad = box.yaw * math::kDeg2Rad;
    const float dx = p.x - box.center.x, dz = p.z - box.center.z;
    // Inverse of the yaw that turns +Z towards +X.
    const float lx = std::cos(rad) * dx - std::sin(rad) * dz;
    const float lz = std::sin(rad) * dx + std::cos(rad) * dz;
    return std::fabs(lx) < box.halfExtents.x + margin && std::fabs(lz) < box.halfExtents.z + margin;
}

TEST_F(NavMeshTest, BuildsGroundFromBoxesAndSamplesOnIt) {
    // A 4 x 40 strip turned a quarter: it runs along x.
    ASSERT_TRUE(World().Build({Ground(4, 40, {0, 0, 0}, 90)})) << World().error();
    EXPECT_GE(World().builtTiles(), 2);  // 40 m spans more than one 32 m tile
    Vector3 out;
    ASSERT_TRUE(World().SamplePosition({15, 0.3f, 0}, 0.5f, out));
    EXPECT_NEAR(out.y, 0, 0.02f);  // polygons at the ground's height
    EXPECT_NEAR(out.x, 15, 1e-3f);
    EXPECT_FALSE(World().SamplePosition({0, 0, 15}, 0.5f, out));
    // The mesh keeps the agent radius from the edge: 2 m half width minus 0.5.
    ASSERT_TRUE(World().SamplePosition({0, 0, 3}, 2, out));
    EXPECT_NEAR(out.z, 1.5f, 0.15f);
}

TEST_F(NavMeshTest, RefusesToBuildWhenNothingIsWalkable) {
    EXPECT_FALSE(World().Build({}));
    EXPECT_NE(World().error().find("navigation: no ground"), std::string::npos) << World().error();
    EXPECT_FALSE(World().Build({Ground(10, 10)}, {NavBox{{0, 0.5f, 0}, {6, 1, 6}, 0}}));
    EXPECT_NE(World().error().find("nothing walkable"), std::string::npos) << World().error();
    EXPECT_FALSE(World().hasMesh());
    std::vector<Vector3> corners;
    EXPECT_FALSE(World().CalculatePath({0, 0, 0}, {1, 0, 1}, corners));
}

TEST_F(NavMeshTest, PathCornersGoAroundAnObstacle) {
    struct Case {
        const char* name;
        NavBox obstacle;
    };
    const Case cases[] = {
        // A wall from the left edge leaving a gap on the right.
        {"wall with a gap", NavBox{{-3, 0.5f, 0}, {7, 0.5f, 1}, 0}},
        // A slanted wall across the middle, open at both ends.
        {"slanted wall", NavBox{{0, 0.5f, 0}, {8, 0.5f, 0.5f}, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(World().Build({Ground(20, 40)}, {c.obstacle})) << World().error();
        const Vector3 from{0, 0, -10}, to{0, 0, 10};
        NavPath path;
        ASSERT_TRUE(World().CalculatePath(from, to, path));
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_LT(Distance2D(path.corners.front(), from), 1e-3f);
        EXPECT_LT(Distance2D(path.corners.back(), to), 1e-3f);
        EXPECT_GT(PathLength(path.corners), Distance2D(from, to) + 0.5f);
        // No corner, and no point between corners, inside the obstacle.
        for (size_t i = 1; i < path.corners.size(); ++i)
            for (int k = 0; k <= 50; ++k) {
                const Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], k / 50.0f);
                ASSERT_FALSE(InFootprint(c.obstacle, p, 0.25f))
                    << "segment " << i << " at (" << p.x << ", " << p.z << ")";
            }
    }
}

TEST_F(NavMeshTest, PathEndsOffTheMeshAreSnappedOrRefused) {
    // Two grounds with a 5 m gap: the far one cannot be reached.
    ASSERT_TRUE(World().Build({Ground(20, 20), Ground(20, 20, {0, 0, 25})}));
    NavPath path;

    // 0.8 m past the edge (1.3 m off the mesh) is within the snap distance.
    ASSERT_TRUE(World().CalculatePath({0, 0, 0}, {10.8f, 0, 5}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f);

    EXPECT_FALSE(World().CalculatePath({0, 0, 0}, {0, 0, 60}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());

    ASSERT_TRUE(World().CalculatePath({0, 0, 0}, {0, 0, 25}, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().z, 10.0f);
}

TEST_F(NavMeshTest, LongGroundIsOneMeshAcrossItsTiles) {
    ASSERT_TRUE(World().Build({Ground(20, 400)})) << World().error();
    EXPECT_GT(World().builtTiles(), 10);
    std::vector<Vector3> corners;
    ASSERT_TRUE(World().CalculatePath({3, 0, -195}, {-3, 0, 195}, corners));
    // Straight across every tile border.
    EXPECT_EQ(corners.size(), 2u);
    EXPECT_NEAR(PathLength(corners), std::hypot(6.0f, 390.0f), 0.01f);
}

// Tiles built on several threads, and a mesh taken again from an earlier build of the same
// boxes, give the same mesh as a build on its own: the same tiles, polygons and paths.
TEST_F(NavMeshTest, AMeshTakenAgainOrBuiltInPiecesIsTheSameMesh) {
    const std::vector<NavBox> ground = {Ground(20, 200), Ground(20, 60, {30, 0, 120}, 45)};
    const std::vector<NavBox> holes = {NavBox{{2, 0.5f, 40}, {3, 1, 2}, 20}};
    auto measure = [&](bool reuse, int& tiles, int& polygons, std::vector<Vector3>& corners) {
        World().settings.reuseBuilds = reuse;
        ASSERT_TRUE(World().Build(ground, holes)) << World().error();
        tiles = World().builtTiles();
        polygons = World().builtPolygons();
        ASSERT_TRUE(World().CalculatePath({0, 0, -90}, {35, 0, 135}, corners));
    };
    int tiles = 0, polygons = 0, againTiles = 0, againPolygons = 0, freshTiles = 0,
        freshPolygons = 0;
    std::vector<Vector3> path, againPath, freshPath;
    measure(true, tiles, polygons, path);
    measure(true, againTiles, againPolygons, againPath);
    measure(false, freshTiles, freshPolygons, freshPath);
    EXPECT_GT(tiles, 4);
    EXPECT_EQ(againTiles, tiles);
    EXPECT_EQ(freshTiles, tiles);
    EXPECT_EQ(againPolygons, polygons);
    EXPECT_EQ(freshPolygons, polygons);
    EXPECT_EQ(againPath, path);
    EXPECT_EQ(freshPath, path);
    // A build from other boxes is not mistaken for it.
    World().settings.reuseBuilds = true;
    ASSERT_TRUE(World().Build({Ground(20, 200)}, holes)) << World().error();
    EXPECT_LT(World().builtTiles(), tiles);
}

// A mesh built ahead is taken once, by a build of exactly its boxes, and is the mesh that build
// makes on the spot; builds of other boxes go on without it.
TEST_F(NavMeshTest, APreparedMeshIsTakenByItsBuildAndIsTheMeshItWouldMake) {
    const std::vector<NavBox> ground = {Ground(20, 200), Ground(20, 60, {30, 0, 120}, 45)};
    const std::vector<NavBox> holes = {NavBox{{2, 0.5f, 40}, {3, 1, 2}, 20}};
    const std::vector<NavBox> other = {Ground(20, 100)};
    World().settings.reuseBuilds = false;  // every mesh from its boxes, none from the cache
    struct Built {
        bool ahead = false;
        int tiles = 0, polygons = 0;
        std::vector<Vector3> path;
    };
    auto build = [&](const std::vector<NavBox>& g, const std::vector<NavBox>& h, Vector3 to) {
        Built b;
        EXPECT_TRUE(World().Build(g, h)) << World().error();
        b.ahead = World().builtAhead();
        b.tiles = World().builtTiles();
        b.polygons = World().builtPolygons();
        EXPECT_TRUE(World().CalculatePath({0, 0, -40}, to, b.path));
        return b;
    };
    World().Prepare(ground, holes);
    World().Prepare(other);
    EXPECT_FALSE(build(ground, {}, {35, 0, 135}).ahead);  // not the obstacles it was made with
    const Built ahead = build(ground, holes, {35, 0, 135});
    const Built onTheSpot = build(ground, holes, {35, 0, 135});
    EXPECT_TRUE(ahead.ahead);
    EXPECT_FALSE(onTheSpot.ahead);
    EXPECT_GT(ahead.tiles, 4);
    EXPECT_EQ(ahead.tiles, onTheSpot.tiles);
    EXPECT_EQ(ahead.polygons, onTheSpot.polygons);
    EXPECT_EQ(ahead.path, onTheSpot.path);
    const Built otherAhead = build(other, {}, {0, 0, 40});
    EXPECT_TRUE(otherAhead.ahead);
    EXPECT_EQ(otherAhead.path.size(), 2u);

    // A world that goes while its preparation builds stops it.
    {
        NavWorld world;
        world.Prepare({Ground(20, 2000)});
    }
}

// The boxes of a tree in an asset scene, prepared before the tree is cloned into the game
// scene, are the boxes of the clone's own rebuild, enabled ones only and in its order.
TEST_F(NavMeshTest, ATreePreparedBeforeItIsClonedGivesTheClonesMesh) {
    Scene assets(true);
    GameObject* level = assets.CreateGameObject("Level");
    level->transform().SetPosition({5, 0, -3});
    auto add = [&](const char* name, Vector3 at, Vector3 scale, float yaw) {
        GameObject* go = assets.CreateGameObject(name, &level->transform());
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalScale(scale);
        go->transform().SetLocalEulerAngles({0, yaw, 0});
        return go;
    };
    add("Straight", {0, -0.5f, 0}, {10, 1, 80}, 0)->AddComponent<NavGround>();
    add("Turn", {25, -0.5f, 45}, {10, 1, 60}, 90)->AddComponent<NavGround>();
    add("Crate", {0, 0.5f, 10}, {4, 1, 2}, 15)->AddComponent<NavObstacle>();
    GameObject* hidden = add("Hidden", {-30, -0.5f, 0}, {10, 1, 10}, 0);
    hidden->AddComponent<NavGround>();
    hidden->SetActive(false);
    add("Off", {30, -0.5f, 0}, {10, 1, 10}, 0)->AddComponent<NavGround>()->SetEnabled(false);

    World().settings.reuseBuilds = false;
    World().PrepareFor(*level);
    GameObject* clone = scene.Instantiate(*level, level->transform().localPosition(),
                                          level->transform().localRotation());
    Step();  // the navigation phase builds from the clone's grounds and obstacles
    ASSERT_TRUE(World().hasMesh()) << World().error();
    EXPECT_TRUE(World().builtAhead());
    const int tiles = World().builtTiles(), polygons = World().builtPolygons();
    std::vector<Vector3> path;
    const Vector3 from = clone->transform().TransformPoint({0, 0, -30});
    const Vector3 to = clone->transform().TransformPoint({40, 0, 45});
    ASSERT_TRUE(World().CalculatePath(from, to, path));

    auto box = [&](const char* name) {
        const GameObject* go = clone->transform().Find(name)->gameObject();
        if (const auto* g = go->GetComponent<NavGround>()) return g->WorldBox();
        return go->GetComponent<NavObstacle>()->WorldBox();
    };
    ASSERT_TRUE(World().Build({box("Straight"), box("Turn")}, {box("Crate")}));
    EXPECT_FALSE(World().builtAhead());
    EXPECT_EQ(World().builtTiles(), tiles);
    EXPECT_EQ(World().builtPolygons(), polygons);
    std::vector<Vector3> again;
    ASSERT_TRUE(World().CalculatePath(from, to, again));
    EXPECT_EQ(again, path);
}

TEST_F(NavMeshTest, GroundAndObstacleComponentsBuildTheMeshAndRebuildOnChange) {
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->transform().SetLocalScale({20, 1, 40});
    ground->AddComponent<NavGround>();
    GameObject* wall = scene.CreateGameObject("Wall");
    wall->transform().SetPosition({-3, 0.5f, 0});
    wall->transform().SetLocalScale({14, 1, 2});
    auto* obstacle = wall->AddComponent<NavObstacle>();
    Step();

    std::vector<Vector3> corners;
    ASSERT_TRUE(World().CalculatePath({0, 0, -10}, {0, 0, 10}, corners)) << World().error();
    EXPECT_GT(PathLength(corners), 21.0f);
    // Round the wall's open end at x = 4.
    for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(corners[i].x, 4.0f);

    obstacle->SetEnabled(false);
    ASSERT_TRUE(World().CalculatePath({0, 0, -10}, {0, 0, 10}, corners));
    EXPECT_EQ(corners.size(), 2u);

    ground->SetActive(false);
    EXPECT_FALSE(World().CalculatePath({0, 0, -10}, {0, 0, 10}, corners));
}

}  // namespace
}  // namespace hl::navtest
