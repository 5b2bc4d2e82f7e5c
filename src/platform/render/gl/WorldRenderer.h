#pragma once
// Draws a scene from its main camera with OpenGL (3.3 core, using only what ES 3.0 has): every
// kind of mesh in one instanced draw, blob shadows in one, trails in one, then the UI over the
// world. Needs a current GL context for its whole life.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/art/MeshData.h"

namespace hl {

class Scene;

struct FrameStats {
    int drawCalls = 0;  // of the world, the UI's not counted
    size_t instances = 0;
    size_t triangles = 0;  // of the meshes drawn, before culling on the GPU
    size_t vertices = 0;
    size_t culled = 0;
    size_t shadows = 0;
    size_t particles = 0;
};

class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Builds the shaders and GL objects, and the UI drawer unless `withUi` is false. False with
    // a message naming what failed.
    bool Init(std::string& error, bool withUi = true);
    // Draws the world into the bound framebuffer of width x height pixels, then the UI. `dt` is
    // the game time the frame covers (animations, particles and trails advance by it). The same
    // as Collect, then Draw.
    void Render(Scene& scene, int width, int height, float dt);
    // The CPU half of a frame, with no GL call: the world's instances, blob shadows, particles
    // and trails, the labels in the world and the UI, ready to draw.
    void Collect(Scene& scene, int width, int height, float dt);
    // The GL half: draws what the last Collect gathered.
    void Draw(int width, int height);

    const FrameStats& stats() const { return stats_; }
    // The last frame's camera, for projecting world points to the screen.
    const Matrix4& viewProjection() const { return viewProjection_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    Matrix4 viewProjection_{1.0f};
    bool hasCamera_ = false;
    Vector3 eye_{0, 0, 0};
    Color fog_{0, 0, 0, 1};
};

}  // namespace hl
