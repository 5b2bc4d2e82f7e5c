#include "platform/render/gl/WorldShader.h"

namespace hl {

namespace {

// Lit per vertex: the meshes are low-poly with flat faces, so this looks the same as per pixel,
// and a software rasteriser (llvmpipe) spends its time on vertices, not on a heavy fragment
// shader.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUv;
uniform mat4 uViewProjection;
uniform int uMode;
uniform int uWorldUv;  // 1: the texture lies on the ground plane, one repeat per uUvMetres
uniform float uUvMetres;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec2 uFogRange;  // where fog starts and where it is whole
uniform vec3 uCameraPosition;
out vec4 vColor;  // lit colour, alpha
out vec2 vExtra;  // rim light, fog
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vUv = uWorldUv == 1 ? world.xz / uUvMetres : aUv * iUv.xy + iUv.zw;
    float d = distance(world.xyz, uCameraPosition);
    // Height fog: thicker near the ground, so the horizon melts into the fog colour.
    float fog = smoothstep(uFogRange.x, uFogRange.y, d) * clamp(1.0 - world.y / 80.0, 0.3, 1.0);
    if (d > uFogRange.y * 2.0) fog = 1.0;
    if (uMode == 2) {
        vColor = aColor;
        vExtra = vec2(0.0, fog);
        return;
    }
    // Vertex alpha says how much the material colour tints the vertex colour.
    vec4 base = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
    if (uMode == 1) {
        vColor = base;
        vExtra = vec2(0.0, fog);
        return;
    }
    vec3 n = normalize(mat3(model) * aNormal);
    // Wrapped diffuse: the light reaches past the terminator, so shading stays soft.
    float diffuse = clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    // A little light along the silhouettes lifts the shapes off the ground.
    float facing = 1.0 - clamp(dot(n, (uCameraPosition - world.xyz) / d), 0.0, 1.0);
    float rim = facing * facing * facing * 0.18;
    vColor = vec4(base.rgb * (ambient + uLightColor * diffuse), base.a);
    vExtra = vec2(rim, fog);
}
)";

const char* kFragment = R"(
uniform int uMode;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
in vec4 vColor;
in vec2 vExtra;
in vec2 vUv;
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        float r = length(vUv * 2.0 - 1.0);
        fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.25, 1.0, r)));
        return;
    }
    vec4 c = uMode == 0 ? vColor * texture(uTexture, vUv) : vColor;
    fragColor = vec4(mix(c.rgb + vec3(vExtra.x), uFogColor, vExtra.y), c.a);
}
)";

}  // namespace

bool WorldShader::Build(std::string& error) {
    program = CompileProgram(kVertex, kFragment, error);
    if (!program) return false;
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    mode = glGetUniformLocation(program, "uMode");
    texture = glGetUniformLocation(program, "uTexture");
    lightDirection = glGetUniformLocation(program, "uLightDirection");
    lightColor = glGetUniformLocation(program, "uLightColor");
    skyColor = glGetUniformLocation(program, "uSkyColor");
    groundColor = glGetUniformLocation(program, "uGroundColor");
    fogColor = glGetUniformLocation(program, "uFogColor");
    fogRange = glGetUniformLocation(program, "uFogRange");
    cameraPosition = glGetUniformLocation(program, "uCameraPosition");
    worldUv = glGetUniformLocation(program, "uWorldUv");
    uvMetres = glGetUniformLocation(program, "uUvMetres");
    return true;
}

void WorldShader::Destroy() {
    if (program) glDeleteProgram(program);
    program = 0;
}

}  // namespace hl
