/*
 * Compiles one vertex and one fragment source into four GL programs, each behind its own MODE and
 * GROUND_UV defines, and hands them their uniforms. Build must have succeeded before Use, which
 * relies on the ids and uniform locations it stored. Light and fog are worked out per vertex, so
 * the fragment stage has little left but texturing and mixing. A GL context must be current for
 * all of it.
 */
#include "platform/render/gl/WorldShader.h"

#include <glm/gtc/type_ptr.hpp>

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
#if GROUND_UV
    vUv = world.xz / uUvMetres;
#else
    vUv = aUv * iUv.xy + iUv.zw;
#endif
    vec3 toEye = uCameraPosition - world.xyz;
    float d = length(toEye);
    // Height fog: thicker near the ground, so the horizon melts into the fog colour.
    float fog = smoothstep(uFogRange.x, uFogRange.y, d) * clamp(1.0 - world.y / 80.0, 0.3, 1.0);
    fog = d > uFogRange.y * 2.0 ? 1.0 : fog;
#if MODE == 3
    vColor = aColor;
    vExtra = vec2(0.0, fog);
#else
    // Vertex alpha says how much the material colour tints the vertex colour.
    vec4 base = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
#if MODE == 2
    vColor = base;
    vExtra = vec2(0.0, fog);
#else
    vec3 n = normalize(mat3(model) * aNormal);
    // Wrapped diffuse: the light reaches past the terminator, so shading stays soft.
    float diffuse = clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    // A little light along the silhouettes lifts the shapes off the ground.
    float facing = 1.0 - clamp(dot(n, toEye) / d, 0.0, 1.0);
    vColor = vec4(base.rgb * (ambient + uLightColor * diffuse), base.a);
    vExtra = vec2(facing * facing * facing * 0.18, fog);
#endif
#endif
}
)";

// The blob shadow expects vUv to run from 0 to 1 across its quad: r is 0 in the centre and 1 at
// the middle of an edge, so alpha is whole up to 0.25, gone at 1, and the corners (r about 1.41)
// stay clear. The lit variants mix fog in last, so it covers the rim light too.
const char* kFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uFogColor;
in vec4 vColor;
in vec2 vExtra;
in vec2 vUv;
out vec4 fragColor;
void main() {
#if MODE == 2
    float r = length(vUv * 2.0 - 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.25, 1.0, r)));
#elif MODE == 3
    fragColor = vec4(mix(vColor.rgb, uFogColor, vExtra.y), vColor.a);
#else
    vec4 c = vColor * texture(uTexture, vUv);
    fragColor = vec4(mix(c.rgb + vec3(vExtra.x), uFogColor, vExtra.y), c.a);
#endif
}
)";

// Indexed by WorldVariant, so the order must be the enum's. The index is not MODE: both lit
// variants have MODE 0 and differ only in GROUND_UV.
const char* kDefines[] = {
    "#define MODE 0\n#define GROUND_UV 0\n",
    "#define MODE 0\n#define GROUND_UV 1\n",
    "#define MODE 2\n#define GROUND_UV 0\n",
    "#define MODE 3\n#define GROUND_UV 0\n",
};

}  // namespace

// Stops at the first variant that fails; the programs compiled before it live on until Destroy.
bool WorldShader::Build(std::string& error, bool es) {
    for (int i = 0; i < static_cast<int>(WorldVariant::Count); ++i) {
        const std::string vs = std::string(kDefines[i]) + kVertex;
        const std::string fs = std::string(kDefines[i]) + kFragment;
        Program& p = programs_[i];
        p.id = CompileProgram(vs.c_str(), fs.c_str(), error, es);
        if (!p.id) return false;
        // A uniform that the variant's #if branches leave unused may come back as -1. GL ignores a
        // glUniform call on location -1, which lets Use set the same list for every variant.
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.texture = glGetUniformLocation(p.id, "uTexture");
        p.lightDirection = glGetUniformLocation(p.id, "uLightDirection");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.skyColor = glGetUniformLocation(p.id, "uSkyColor");
        p.groundColor = glGetUniformLocation(p.id, "uGroundColor");
        p.fogColor = glGetUniformLocation(p.id, "uFogColor");
        p.fogRange = glGetUniformLocation(p.id, "uFogRange");
        p.cameraPosition = glGetUniformLocation(p.id, "uCameraPosition");
        p.uvMetres = glGetUniformLocation(p.id, "uUvMetres");
    }
    return true;
}

void WorldShader::Destroy() {
    for (Program& p : programs_) {
        // Zeroing the id makes a second Destroy do nothing.
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
    }
}

void WorldShader::Use(WorldVariant variant, const WorldUniforms& u) {
    const Program& p = programs_[static_cast<int>(variant)];
    // Uniforms are stored in the bound program, so this comes before them, and each variant needs
    // its own Use.
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(u.viewProjection));
    glUniform1i(p.texture, 0);
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(u.lightDirection));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(u.lightColor));
    glUniform3fv(p.skyColor, 1, glm::value_ptr(u.skyColor));
    glUniform3fv(p.groundColor, 1, glm::value_ptr(u.groundColor));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(u.fogColor));
    // With the default range of 50 to 200, a point on the ground 125 away is half fogged. Past
    // twice the end, here 400, the shader makes fog whole at any height.
    glUniform2fv(p.fogRange, 1, glm::value_ptr(u.fogRange));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(u.cameraPosition));
    // The ground variant divides by this, so it must not be 0: at 6, a world x of 12 gives a
    // texture u of 2.
    glUniform1f(p.uvMetres, u.groundUvMetres);
}

}  // namespace hl
