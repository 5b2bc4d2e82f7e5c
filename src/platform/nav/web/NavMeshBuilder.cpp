// The web edition's tiled build: the same footprints, configuration and tile choice as the
// desktop build, with Recast's steps run in its own module (NavMeshBridge.js).
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "platform/nav/web/BridgeMesh.h"

namespace hl {
namespace {

constexpr int kVertsPerPolygon = 6;  // Detour's DT_VERTS_PER_POLYGON

// Four corners (x, y, z; y the box's top), then bottom and top, as the bridge reads them.
struct Footprint {
    float corners[4][3];
    float bottom, top;
    float minX, maxX, minZ, maxZ;
};

// The box's ground outline after yaw, with each horizontal half extent changed by grow; a negative
// grow shrinks it, at most down to zero. At yaw 90 the local corner (-hx, hz) lands at the centre
// plus (hz, hx).
Footprint FootprintOf(const NavBox& b, float grow) {
    Footprint f{};
    const float rad = b.yaw * math::kDeg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float hx = std::max(b.halfExtents.x + grow, 0.0f);
    const float hz = std::max(b.halfExtents.z + grow, 0.0f);
    const float local[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    f.top = b.center.y + std::max(b.halfExtents.y, 0.0f);
    f.bottom = b.center.y - std::max(b.halfExtents.y, 0.0f);
    // Starts inside out, so the first corner sets all four bounds.
    f.minX = f.minZ = 1e30f;
    f.maxX = f.maxZ = -1e30f;
    for (int i = 0; i < 4; ++i) {
        // Yaw turns +Z towards +X, as the transforms do.
        const float x = b.center.x + c * local[i][0] + s * local[i][1];
        const float z = b.center.z - s * local[i][0] + c * local[i][1];
        f.corners[i][0] = x;
        f.corners[i][1] = f.top;
        f.corners[i][2] = z;
        f.minX = std::min(f.minX, x);
        f.maxX = std::max(f.maxX, x);
        f.minZ = std::min(f.minZ, z);
        f.maxZ = std::max(f.maxZ, z);
    }
    return f;
}
// The bridge gets arrays of these as plain floats, 12 for the corners, 2 heights and 4 bounds, so
// padding or a new field would shift each footprint after the first.
static_assert(sizeof(Footprint) == 18 * sizeof(float));

// Compares X and Z only, and edges that merely touch count as overlapping.
bool Overlaps(const Footprint& f, const float* bmin, const float* bmax) {
    return f.maxX >= bmin[0] && f.minX <= bmax[0] && f.maxZ >= bmin[2] && f.minZ <= bmax[2];
}

// Smallest power of two not below v: 5 gives 8, and 0 or 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Bits needed to number v things: 8 gives 3, 1 gives 0.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

}  // namespace

// Turns the boxes into footprints, picks the grid tiles that have ground, and hands both to the
// module in one call. The caller owns the returned handle; null comes with the reason in error and
// with stats left at zero.
dtNavMesh* BuildNavMesh(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                        const NavBuildSettings& s, NavBuildStats& stats, std::string& error) {
    const auto t0 = std::chrono::steady_clock::now();
    stats = {};
    error.clear();
    if (walkable.empty()) {
        error = "no ground boxes";
        return nullptr;
    }
    // Written as negated comparisons so that NaN sizes are refused too; both sizes are divisors
    // below.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileCells < 16) {
        error = "cell size and cell height must be above 0 and tiles at least 16 cells";
        return nullptr;
    }
    std::vector<Footprint> ground, holes;
    // Ground is drawn in by 0.001 on each side, so a box ending on a tile's edge does not touch
    // the tile beyond it. Obstacles keep their full size.
    for (auto& b : walkable) ground.push_back(FootprintOf(b, -1e-3f));
    for (auto& b : obstacles) holes.push_back(FootprintOf(b, 0));

    const float cs = s.cellSize, ch = s.cellHeight;
    // Radius in whole cells, rounded up. The small subtraction keeps a rounding error from adding
    // a cell: a ratio of 2.00001 gives 2, while 2.1 gives 3.
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs - 1e-4f));
    const int tileSize = s.tileCells;
    const int borderSize = walkableRadius + 3;
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    // The bounds come from the ground alone, and in height from the box tops, since that is where
    // agents walk.
    for (auto& g : ground) {
        bmin[0] = std::min(bmin[0], g.minX);
        bmin[2] = std::min(bmin[2], g.minZ);
        bmax[0] = std::max(bmax[0], g.maxX);
        bmax[2] = std::max(bmax[2], g.maxZ);
        bmin[1] = std::min(bmin[1], g.top);
        bmax[1] = std::max(bmax[1], g.top);
    }
    // The lowest ground sits just under a voxel boundary, so its polygons come out at its
    // height rather than a voxel above it.
    bmin[1] -= (10.0f - 0.01f) * ch;
    // Leaves room above the highest ground for an agent to stand; the next line raises the ceiling
    // further for taller obstacles.
    bmax[1] += s.agentHeight + 1.0f;
    for (auto& o : holes) bmax[1] = std::max(bmax[1], o.top + 1.0f);
    // The bridge gets these without names, so their order and number must stay in step with it.
    // Agent height is rounded up and climb down, so that voxels never make an agent shorter or a
    // better climber: with cells 0.3 high, a height of 2 becomes 7 cells and a climb of 0.5
    // becomes 1.
    const float config[20] = {cs,
                              ch,
                              std::ceil(s.agentHeight / ch),
                              std::floor(s.agentMaxClimb / ch),
                              static_cast<float>(walkableRadius),
                              static_cast<float>(static_cast<int>(12.0f / cs)),
                              1.3f,
                              8 * 8,
                              20 * 20,
                              kVertsPerPolygon,
                              static_cast<float>(tileSize),
                              static_cast<float>(borderSize),
                              cs * 6,
                              ch,
                              bmin[0],
                              bmin[1],
                              bmin[2],
                              bmax[0],
                              bmax[1],
                              bmax[2]};

    const float tileWorld = static_cast<float>(tileSize) * cs;
    // Rounded up so the last tile covers the remainder: ground 100 wide with tiles of 32 takes 4.
    // Ground without width still gets one tile.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
    std::vector<int> tiles;
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            const float tmin[3] = {bmin[0] + tx * tileWorld, 0, bmin[2] + ty * tileWorld};
            const float tmax[3] = {tmin[0] + tileWorld, 0, tmin[2] + tileWorld};
            // One overlapping footprint is enough. The break keeps a tile from being listed once
            // per box, and tiles with no ground are left out.
            for (auto& g : ground)
                if (Overlaps(g, tmin, tmax)) {
                    tiles.push_back(tx);
                    tiles.push_back(ty);
                    break;
                }
        }
    const int tileCount = static_cast<int>(tiles.size() / 2);
    // Bits to number the listed tiles: 5 tiles round up to 8 and take 3 bits. The cap of 14 allows
    // 16384 tiles; beyond that the check below gives up.
    const int tileBits = std::min(Log2(NextPow2(tileCount)), 14);
    if ((1 << tileBits) < tileCount) {
        error = "the ground spans too many tiles; raise tileCells or cellSize";
        return nullptr;
    }
    int built[2] = {0, 0};
    char message[256] = {0};
    // The ground list cannot be empty here, so its first element may be addressed; the holes can
    // be, and then go as null with a count of 0.
    const int id = hl_nav_build(config, &ground[0].corners[0][0], static_cast<int>(ground.size()),
                                holes.empty() ? nullptr : &holes[0].corners[0][0],
                                static_cast<int>(holes.size()), tiles.data(), tileCount, tileBits,
                                built, message, sizeof message);
    // Only a negative number is a failure; 0 is a mesh like the others.
    if (id < 0) {
        error = message;
        return nullptr;
    }
    stats.tiles = built[0];
    stats.polygons = built[1];
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return new dtNavMesh(id);
}

// The page has no threads to build on: the input is kept and built when it is taken.
struct NavMeshPreparation::Impl {
    // Own copies, so the caller's lists may change or go away before Take.
    std::vector<NavBox> walkable, obstacles;
    NavBuildSettings settings;
};

namespace {
// Equal only with the same count, the same order and exactly the same numbers; the same boxes
// listed in another order do not match.
bool SameBoxes(const std::vector<NavBox>& a, const std::vector<NavBox>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NavBox& x, const NavBox& y) {
        return x.center == y.center && x.halfExtents == y.halfExtents && x.yaw == y.yaw;
    });
}
}  // namespace

NavMeshPreparation::NavMeshPreparation(const std::vector<NavBox>& walkable,
                                       const std::vector<NavBox>& obstacles,
                                       const NavBuildSettings& settings)
    : impl_(std::make_unique<Impl>(Impl{walkable, obstacles, settings})) {}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
NavMeshPreparation::~NavMeshPreparation() = default;

// Settings are compared exactly and field by field, so a new build setting must be added here too,
// or a mesh prepared with another value of it would be taken.
bool NavMeshPreparation::Matches(const std::vector<NavBox>& walkable,
                                 const std::vector<NavBox>& obstacles,
                                 const NavBuildSettings& s) const {
    const NavBuildSettings& k = impl_->settings;
    return s.cellSize == k.cellSize && s.cellHeight == k.cellHeight &&
           s.agentRadius == k.agentRadius && s.agentHeight == k.agentHeight &&
           s.agentMaxClimb == k.agentMaxClimb && s.agentMaxSlope == k.agentMaxSlope &&
           s.tileCells == k.tileCells && SameBoxes(walkable, impl_->walkable) &&
           SameBoxes(obstacles, impl_->obstacles);
}

// The whole build runs inside this call, so its time shows in stats. The input is kept, and the
// caller owns the mesh returned.
dtNavMesh* NavMeshPreparation::Take(NavBuildStats& stats, std::string& error) {
    return BuildNavMesh(impl_->walkable, impl_->obstacles, impl_->settings, stats, error);
}

}  // namespace hl
