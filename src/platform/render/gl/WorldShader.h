#pragma once
// The one program the world is drawn with: instanced meshes with a soft directional light and
// fog towards the horizon, blob shadows, and unlit ribbons. GLSL that is also GLSL ES 3.00.
#include <string>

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

enum class WorldMode : GLint { Lit = 0, BlobShadow = 1, Ribbon = 2 };

struct WorldShader {
    GLuint program = 0;
    GLint viewProjection = -1, mode = -1, texture = -1, lightDirection = -1, lightColor = -1,
          skyColor = -1, groundColor = -1, fogColor = -1, fogRange = -1, cameraPosition = -1,
          worldUv = -1, uvMetres = -1;

    bool Build(std::string& error);
    void Destroy();
};

}  // namespace hl
