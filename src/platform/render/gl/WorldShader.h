#pragma once
// The programs the world is drawn with, one source in four variants so that none carries a
// branch a software rasteriser would pay for on every vertex: lit instanced meshes (soft
// directional light, rim, fog towards the horizon), the same with the texture laid on the
// ground in world space, blob shadows, and unlit ribbons. GLSL that is also GLSL ES 3.00.
#include <string>

#include "platform/core/Math.h"
#include "platform/render/art/MeshData.h"
#include "platform/render/gl/Gl.h"

namespace hl {

// Vertex attribute slots: the mesh's, then the instance's (MeshInstance: a matrix in four
// columns, the colour, the texture scale and offset).
enum WorldAttribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrColor = 2,
    kAttrUv = 3,
    kAttrModel = 4,  // 4..7
    kAttrInstanceColor = 8,
    kAttrInstanceUv = 9,
};

enum class WorldVariant { Lit = 0, LitGroundUv = 1, BlobShadow = 2, Ribbon = 3, Count = 4 };

// What every variant is given each frame.
struct WorldUniforms {
    Matrix4 viewProjection{1.0f};
    Vector3 lightDirection{0, 1, 0};  // towards the light
    Vector3 lightColor{1, 1, 1};
    Vector3 skyColor{0.5f, 0.5f, 0.5f};
    Vector3 groundColor{0.3f, 0.3f, 0.3f};
    Vector3 fogColor{0.5f, 0.8f, 1};
    Vector2 fogRange{50, 200};  // [u] where fog starts and where it is whole
    Vector3 cameraPosition{0, 0, 0};
    float groundUvMetres = 6;  // one repeat of a ground texture
};

class WorldShader {
  public:
    // `es`: build the GLSL ES 3.00 dialect (the default is the platform's).
    bool Build(std::string& error, bool es = kGlslEs);
    void Destroy();
    // Binds the variant and gives it the frame's values.
    void Use(WorldVariant variant, const WorldUniforms& u);

  private:
    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1, texture = -1, lightDirection = -1, lightColor = -1,
              skyColor = -1, groundColor = -1, fogColor = -1, fogRange = -1, cameraPosition = -1,
              uvMetres = -1;
    };
    Program programs_[static_cast<int>(WorldVariant::Count)];
};

}  // namespace hl
