#pragma once
// Draws everything that lies over the world: labels in the world, every active canvas and the
// overlays of the local ad service. Called last each frame, after the world is drawn, with the
// world's depth buffer still there: labels hide behind nearer world, the rest lies on top.
// The canvases are laid out on width x height exactly as hit testing lays them out on the
// event system's screen, so the host gives both the same size. Leaves the blend function and
// the bound buffers and texture changed; depth test, depth function and writes, culling and
// blending are as they were.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace hl {

class Scene;
using Matrix4 = glm::mat4;

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context. Loads the fonts and builds the GL objects; false with a
    // message naming what is missing (a font, a shader) when it cannot.
    bool Init(std::string& error);
    // width x height: the drawable in pixels. viewProjection: the world camera's, for labels.
    // The CPU half, with no GL call: what is drawn, laid out into the draw list.
    void Collect(Scene& scene, int width, int height, const Matrix4& viewProjection);
    // The GL half: draws what the last Collect laid out.
    void Draw(int width, int height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl
