#pragma once
// In the web edition a navmesh lives in Recast/Detour's own module (NavMeshBridge.js); the
// engine's mesh handle is its number there.
class dtNavMesh {
  public:
    explicit dtNavMesh(int id) : id(id) {}
    int id;
};

extern "C" {
int hl_nav_build(const float* config, const float* ground, int groundCount, const float* holes,
                 int holeCount, const int* tiles, int tileCount, int tileBits, int* stats,
                 char* error, int errorSize);
void hl_nav_free(int mesh);
int hl_nav_height(int mesh, unsigned poly, const float* p, float* height);
unsigned hl_nav_nearest(int mesh, const float* p, const float* extents, float* out);
unsigned hl_nav_move(int mesh, unsigned poly, const float* start, const float* end, float* out);
int hl_nav_straight(int mesh, unsigned fromPoly, const float* start, const float* end,
                    unsigned toPoly);
int hl_nav_path(int mesh, unsigned fromPoly, unsigned toPoly, const float* start, const float* end,
                float* out, int max, int* partial);
}
