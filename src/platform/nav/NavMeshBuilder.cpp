// Tiled Recast build. Only the top faces of ground boxes are rasterised (two triangles a box),
// obstacles are carved out of the compact heightfield before erosion so that the mesh keeps the
// agent radius from them as well as from the ground's edges, and regions are partitioned
// monotonically: no distance field, which is most of a watershed build's time on flat ground.
// Tiles that no ground box touches are never built, so a winding track costs its area, not
// the area of its bounding box. Tiles are independent: they are built on a few threads at once
// and added in one fixed order, so the mesh is the same however many threads built it. The
// last few meshes are kept as their tiles' data: a level played again (after a loss) gets its
// mesh back without a build.
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace hl {
namespace {

constexpr unsigned short kWalkFlag = 1;

// Keeps the last error Recast reports, for the build's message.
class BuildContext final : public rcContext {
  public:
    BuildContext() : rcContext(true) {}
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

struct Footprint {
    float corners[4][3];  // x, y, z; y is the box's top
    float minX, maxX, minZ, maxZ;
    float bottom, top;
};

// grow: added to the half extents. Ground shrinks by a hair, so that float noise in a turned
// box's corners does not give it a sliver of an extra cell along its edges.
Footprint FootprintOf(const NavBox& b, float grow) {
    Footprint f{};
    const float rad = b.yaw * math::kDeg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float hx = std::max(b.halfExtents.x + grow, 0.0f);
    const float hz = std::max(b.halfExtents.z + grow, 0.0f);
    const float local[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    f.top = b.center.y + std::max(b.halfExtents.y, 0.0f);
    f.bottom = b.center.y - std::max(b.halfExtents.y, 0.0f);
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

bool Overlaps(const Footprint& f, const float* bmin, const float* bmax) {
    return f.maxX >= bmin[0] && f.minX <= bmax[0] && f.maxZ >= bmin[2] && f.minZ <= bmax[2];
}

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

class TileBuilder {
  public:
    TileBuilder(const rcConfig& base, const std::vector<Footprint>& ground,
                const std::vector<Footprint>& obstacles, BuildContext& ctx)
        : base_(base), ground_(ground), obstacles_(obstacles), ctx_(ctx) {}

    // Tile data for dtNavMesh::addTile, or null when the tile holds no walkable polygon.
    unsigned char* Build(int tx, int ty, float tileWorld, int& dataSize, int& polygons,
                         bool& failed) {
        failed = false;
        rcConfig cfg = base_;
        cfg.bmin[0] = base_.bmin[0] + tx * tileWorld;
        cfg.bmin[2] = base_.bmin[2] + ty * tileWorld;
        cfg.bmax[0] = cfg.bmin[0] + tileWorld;
        cfg.bmax[2] = cfg.bmin[2] + tileWorld;
        const float tileMin[3] = {cfg.bmin[0], 0, cfg.bmin[2]};
        const float tileMax[3] = {cfg.bmax[0], 0, cfg.bmax[2]};
        // The border lets neighbouring tiles see each other's geometry when eroding.
        cfg.bmin[0] -= cfg.borderSize * cfg.cs;
        cfg.bmin[2] -= cfg.borderSize * cfg.cs;
        cfg.bmax[0] += cfg.borderSize * cfg.cs;
        cfg.bmax[2] += cfg.borderSize * cfg.cs;

        bool any = false;
        for (auto& g : ground_)
            if (Overlaps(g, tileMin, tileMax)) any = true;
        if (!any) return nullptr;

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                           cfg.cs, cfg.ch))
            return Fail(failed);
        for (auto& g : ground_) {
            if (!Overlaps(g, cfg.bmin, cfg.bmax)) continue;
            const float* v = &g.corners[0][0];
            if (!rcRasterizeTriangle(&ctx_, v + 0, v + 3, v + 6, RC_WALKABLE_AREA, *solid,
                                     cfg.walkableClimb) ||
                !rcRasterizeTriangle(&ctx_, v + 0, v + 6, v + 9, RC_WALKABLE_AREA, *solid,
                                     cfg.walkableClimb))
                return Fail(failed);
        }
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return Fail(failed);
        solid.reset();
        for (auto& o : obstacles_) {
            if (!Overlaps(o, cfg.bmin, cfg.bmax)) continue;
            // Carved from just under the box to its top plus a climb, so that ground level
            // with the box's bottom is cut as well.
            rcMarkConvexPolyArea(&ctx_, &o.corners[0][0], 4, o.bottom - cfg.walkableClimb * cfg.ch,
                                 o.top + cfg.walkableClimb * cfg.ch, RC_NULL_AREA, *chf);
        }
        if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf))
            return Fail(failed);
        if (!rcBuildRegionsMonotone(&ctx_, *chf, cfg.borderSize, cfg.minRegionArea,
                                    cfg.mergeRegionArea))
            return Fail(failed);

        std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
        if (!cset ||
            !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
            return Fail(failed);
        if (cset->nconts == 0) return nullptr;
        std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx_, *cset, cfg.maxVertsPerPoly, *pmesh))
            return Fail(failed);
        std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx_, *pmesh, *chf, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *dmesh))
            return Fail(failed);
        if (pmesh->npolys == 0) return nullptr;
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof(params));
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = cfg.walkableHeight * cfg.ch;
        params.walkableRadius = cfg.walkableRadius * cfg.cs;
        params.walkableClimb = cfg.walkableClimb * cfg.ch;
        params.tileX = tx;
        params.tileY = ty;
        params.tileLayer = 0;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
            ctx_.lastError = "polygon data of a tile could not be made";
            return Fail(failed);
        }
        polygons = pmesh->npolys;
        return data;
    }

  private:
    static unsigned char* Fail(bool& failed) {
        failed = true;
        return nullptr;
    }

    const rcConfig& base_;
    const std::vector<Footprint>& ground_;
    const std::vector<Footprint>& obstacles_;
    BuildContext& ctx_;
};

constexpr unsigned kBuildThreads = 8;
constexpr unsigned kPrepareThreads = 4;
constexpr size_t kCachedMeshes = 4;

struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    bool failed = false;
    std::string error;
};

// A mesh built before, by everything its build read.
struct CachedMesh {
    std::vector<float> key;
    dtNavMeshParams params{};
    std::vector<std::vector<unsigned char>> tiles;  // in the order they were added
    NavBuildStats stats;
};

std::mutex gCacheMutex;
std::deque<CachedMesh> gCache;  // most recent first

std::vector<float> KeyOf(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                         const NavBuildSettings& s) {
    std::vector<float> key = {s.cellSize,
                              s.cellHeight,
                              s.agentRadius,
                              s.agentHeight,
                              s.agentMaxClimb,
                              s.agentMaxSlope,
                              static_cast<float>(s.tileCells),
                              static_cast<float>(walkable.size())};
    for (const auto* list : {&walkable, &obstacles})
        for (const NavBox& b : *list)
            key.insert(key.end(), {b.center.x, b.center.y, b.center.z, b.halfExtents.x,
                                   b.halfExtents.y, b.halfExtents.z, b.yaw});
    return key;
}

void Remember(CachedMesh mesh) {
    std::lock_guard lock(gCacheMutex);
    gCache.push_front(std::move(mesh));
    if (gCache.size() > kCachedMeshes) gCache.pop_back();
}

bool IsCached(const std::vector<float>& key) {
    std::lock_guard lock(gCacheMutex);
    return std::any_of(gCache.begin(), gCache.end(),
                       [&](const CachedMesh& c) { return c.key == key; });
}

// The mesh of an earlier build with the same key, made again from its tiles; null when none.
dtNavMesh* Recall(const std::vector<float>& key, NavBuildStats& stats) {
    std::lock_guard lock(gCacheMutex);
    for (const CachedMesh& c : gCache) {
        if (c.key != key) continue;
        dtNavMesh* mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(&c.params))) {
            dtFreeNavMesh(mesh);
            return nullptr;
        }
        for (const auto& tile : c.tiles) {
            auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
            if (!data) {
                dtFreeNavMesh(mesh);
                return nullptr;
            }
            std::memcpy(data, tile.data(), tile.size());
            if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA,
                                             0, nullptr))) {
                dtFree(data);
                dtFreeNavMesh(mesh);
                return nullptr;
            }
        }
        stats.tiles = c.stats.tiles;
        stats.polygons = c.stats.polygons;
        return mesh;
    }
    return nullptr;
}

// One build: what it reads, the tiles to make and what they came to. The tiles are taken one
// at a time by whichever thread asks next, so any number of threads may work on it at once.
struct BuildJob {
    std::vector<float> key;
    bool reuse = true;
    std::vector<Footprint> ground, holes;
    rcConfig cfg{};
    float tileWorld = 0;
    dtNavMeshParams params{};
    std::vector<std::pair<int, int>> tiles;
    std::vector<TileData> built;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};  // no further tile is started
    std::mutex mutex;
    std::condition_variable finishedOne;
    size_t finished = 0;  // tiles built (under mutex)

    // Builds tiles until none is left; each thread has its own Recast context.
    void Work() {
        BuildContext ctx;
        TileBuilder builder(cfg, ground, holes, ctx);
        while (!stop) {
            const size_t i = next++;
            if (i >= tiles.size()) break;
            TileData& t = built[i];
            t.data = builder.Build(tiles[i].first, tiles[i].second, tileWorld, t.size, t.polygons,
                                   t.failed);
            if (t.failed) t.error = ctx.lastError.empty() ? "Recast failed" : ctx.lastError;
            std::lock_guard lock(mutex);
            ++finished;
            finishedOne.notify_all();
        }
    }

    // Until every tile begun is built.
    void Wait() {
        std::unique_lock lock(mutex);
        finishedOne.wait(lock, [this] { return finished >= std::min(next.load(), tiles.size()); });
    }

    ~BuildJob() {
        for (TileData& t : built)
            if (t.data) dtFree(t.data);
    }
};

unsigned Cores() {
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return cores;
}

// The threads that build meshes ahead, started with the first such build and kept: starting
// threads costs more than the frame that asks can spare. Each queued entry is a thread's share
// of a job; a share that comes after the job's tiles are gone ends at once.
class PrepareWorkers {
  public:
    static PrepareWorkers& Get() {
        static PrepareWorkers workers;
        return workers;
    }

    void Run(const std::shared_ptr<BuildJob>& job, unsigned shares) {
        {
            std::lock_guard lock(mutex_);
            while (threads_.size() < shares) threads_.emplace_back([this] { Loop(); });
            for (unsigned i = 0; i < shares; ++i) queue_.push_back(job);
        }
        wake_.notify_all();
    }

    ~PrepareWorkers() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

  private:
    PrepareWorkers() = default;

    void Loop() {
        for (;;) {
            std::shared_ptr<BuildJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
                if (quit_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->Work();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<BuildJob>> queue_;
    std::vector<std::thread> threads_;
    bool quit_ = false;
};

// The configuration, the bounds and the tiles over ground; false, with a message, when the
// input cannot give a mesh.
bool Plan(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
          const NavBuildSettings& s, BuildJob& job, std::string& error) {
    if (walkable.empty()) {
        error = "no ground boxes";
        return false;
    }
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileCells < 16) {
        error = "cell size and cell height must be above 0 and tiles at least 16 cells";
        return false;
    }
    job.key = KeyOf(walkable, obstacles, s);
    job.reuse = s.reuseBuilds;
    for (auto& b : walkable) job.ground.push_back(FootprintOf(b, -1e-3f));
    for (auto& b : obstacles) job.holes.push_back(FootprintOf(b, 0));

    rcConfig& cfg = job.cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Sparse samples: the tops are flat. (This Recast crashes on a distance of 0, "none".)
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (auto& g : job.ground) {
        bmin[0] = std::min(bmin[0], g.minX);
        bmin[2] = std::min(bmin[2], g.minZ);
        bmax[0] = std::max(bmax[0], g.maxX);
        bmax[2] = std::max(bmax[2], g.maxZ);
        bmin[1] = std::min(bmin[1], g.top);
        bmax[1] = std::max(bmax[1], g.top);
    }
    // The lowest ground sits just under a voxel boundary, so its polygons come out at its
    // height rather than a voxel above it.
    bmin[1] -= (10.0f - 0.01f) * cfg.ch;
    bmax[1] += s.agentHeight + 1.0f;
    for (auto& o : job.holes) bmax[1] = std::max(bmax[1], o.top + 1.0f);
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    const float tileWorld = job.tileWorld = cfg.tileSize * cfg.cs;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));

    // Which tiles hold ground decides the size of the tile table.
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            const float tmin[3] = {bmin[0] + tx * tileWorld, 0, bmin[2] + ty * tileWorld};
            const float tmax[3] = {tmin[0] + tileWorld, 0, tmin[2] + tileWorld};
            for (auto& g : job.ground)
                if (Overlaps(g, tmin, tmax)) {
                    job.tiles.emplace_back(tx, ty);
                    break;
                }
        }
    const int tileBits = std::min(Log2(NextPow2(static_cast<int>(job.tiles.size()))), 14);
    if ((1 << tileBits) < static_cast<int>(job.tiles.size())) {
        error = "the ground spans too many tiles; raise tileCells or cellSize";
        return false;
    }
    const int polyBits = 22 - tileBits;  // a 32-bit polygon reference keeps 10 bits of salt

    std::memset(&job.params, 0, sizeof(job.params));
    rcVcopy(job.params.orig, bmin);
    job.params.tileWidth = tileWorld;
    job.params.tileHeight = tileWorld;
    job.params.maxTiles = 1 << tileBits;
    job.params.maxPolys = 1 << polyBits;
    job.built.resize(job.tiles.size());
    return true;
}

// The mesh of a job whose tiles are all built, its tiles added in their fixed order; it is
// remembered for a build of the same input later.
dtNavMesh* Assemble(BuildJob& job, NavBuildStats& stats, std::string& error) {
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&job.params))) {
        dtFreeNavMesh(mesh);
        error = "navmesh could not be allocated";
        return nullptr;
    }
    CachedMesh cached;
    cached.key = job.key;
    cached.params = job.params;
    std::string failure;
    for (size_t i = 0; i < job.tiles.size(); ++i) {
        TileData& t = job.built[i];
        const auto [tx, ty] = job.tiles[i];
        if (failure.empty() && t.failed)
            failure = "tile " + std::to_string(tx) + "," + std::to_string(ty) + ": " + t.error;
        if (!failure.empty() || !t.data) continue;
        cached.tiles.emplace_back(t.data, t.data + t.size);
        unsigned char* data = std::exchange(t.data, nullptr);
        if (dtStatusFailed(mesh->addTile(data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            failure = "tile " + std::to_string(tx) + "," + std::to_string(ty) + " was refused";
            continue;
        }
        ++stats.tiles;
        stats.polygons += t.polygons;
    }
    if (!failure.empty()) {
        dtFreeNavMesh(mesh);
        error = failure;
        return nullptr;
    }
    if (stats.polygons == 0) {
        dtFreeNavMesh(mesh);
        error = "nothing walkable is left once obstacles and the agent radius are taken away";
        return nullptr;
    }
    cached.stats = stats;
    if (job.reuse) Remember(std::move(cached));
    return mesh;
}

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

dtNavMesh* BuildNavMesh(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                        const NavBuildSettings& s, NavBuildStats& stats, std::string& error) {
    const auto t0 = std::chrono::steady_clock::now();
    stats = {};
    error.clear();
    BuildJob job;
    if (!Plan(walkable, obstacles, s, job, error)) return nullptr;
    if (dtNavMesh* again = s.reuseBuilds ? Recall(job.key, stats) : nullptr) {
        stats.milliseconds = MillisecondsSince(t0);
        return again;
    }
    const unsigned threads = std::clamp<unsigned>(
        Cores(), 1, std::min<unsigned>(kBuildThreads, static_cast<unsigned>(job.tiles.size())));
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back([&job] { job.Work(); });
    job.Work();
    for (std::thread& h : helpers) h.join();
    dtNavMesh* mesh = Assemble(job, stats, error);
    stats.milliseconds = MillisecondsSince(t0);
    return mesh;
}

struct NavMeshPreparation::Impl {
    std::vector<float> key;
    std::vector<NavBox> walkable, obstacles;
    NavBuildSettings settings;
    std::shared_ptr<BuildJob> job;  // null when there is nothing to build ahead
};

NavMeshPreparation::NavMeshPreparation(const std::vector<NavBox>& walkable,
                                       const std::vector<NavBox>& obstacles,
                                       const NavBuildSettings& settings)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.key = KeyOf(walkable, obstacles, settings);
    m.walkable = walkable;
    m.obstacles = obstacles;
    m.settings = settings;
    // A mesh in the cache is there already; input that gives no mesh is left to Take, which
    // says why as a build would.
    if (settings.reuseBuilds && IsCached(m.key)) return;
    auto job = std::make_shared<BuildJob>();
    std::string error;
    if (!Plan(walkable, obstacles, settings, *job, error)) return;
    m.job = std::move(job);
    // Fewer threads than a build that the frame waits for: the frames go on beside them.
    PrepareWorkers::Get().Run(
        m.job,
        std::clamp<unsigned>(
            Cores() / 2, 1,
            std::min<unsigned>(kPrepareThreads, static_cast<unsigned>(m.job->tiles.size()))));
}

NavMeshPreparation::~NavMeshPreparation() {
    if (!impl_->job) return;
    impl_->job->stop = true;
    impl_->job->Wait();
}

bool NavMeshPreparation::Matches(const std::vector<NavBox>& walkable,
                                 const std::vector<NavBox>& obstacles,
                                 const NavBuildSettings& settings) const {
    return impl_->key == KeyOf(walkable, obstacles, settings);
}

dtNavMesh* NavMeshPreparation::Take(NavBuildStats& stats, std::string& error) {
    Impl& m = *impl_;
    const auto t0 = std::chrono::steady_clock::now();
    stats = {};
    error.clear();
    if (!m.job) {
        dtNavMesh* kept = m.settings.reuseBuilds ? Recall(m.key, stats) : nullptr;
        if (!kept) return BuildNavMesh(m.walkable, m.obstacles, m.settings, stats, error);
        stats.milliseconds = MillisecondsSince(t0);
        stats.prepared = true;
        return kept;
    }
    // What the workers have not begun is built here beside them.
    m.job->Work();
    m.job->Wait();
    dtNavMesh* mesh = Assemble(*m.job, stats, error);
    m.job.reset();
    stats.milliseconds = MillisecondsSince(t0);
    stats.prepared = true;
    return mesh;
}

}  // namespace hl
