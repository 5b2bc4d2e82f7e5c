#pragma once
// A lighter stand-in of a mesh for when it covers only a few pixels: vertices clustered on a
// grid (half the mesh's radius), shared between faces of a colour and shaded smooth. A software
// rasteriser pays for every vertex, and a round head 12 pixels across looks the same with a
// quarter of its faces.
#include "platform/render/art/MeshData.h"

namespace hl {

// The stand-in of `mesh` (built once, kept for the program's life), or `mesh` itself when it
// is too small to gain from one.
const MeshData& LodOf(const MeshData& mesh);

// Smaller still, a speck: an eight-faced diamond filling the mesh's bounds in its average
// colour (a bullet far down the track is a few pixels of yellow whatever its shape).
const MeshData& SpeckOf(const MeshData& mesh);

// Meshes with more triangles than this get a stand-in.
inline constexpr size_t kLodMinTriangles = 30;
// Below this on-screen radius [px] the stand-in is drawn.
inline constexpr float kLodPixels = 12;
// Below this on-screen radius [px] the speck is drawn.
inline constexpr float kSpeckPixels = 3.5f;

}  // namespace hl
