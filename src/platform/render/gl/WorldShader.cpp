#include "platform/render/gl/WorldShader.h"

namespace hl {

namespace {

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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    // Vertex alpha says how much the material colour tints the vertex colour.
    vColor = uMode == 2 ? aColor
                        : vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
    vUv = aUv * iUv.xy + iUv.zw;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(
uniform int uMode;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // where fog starts and where it is whole
uniform vec3 uCameraPosition;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        float r = length(vUv * 2.0 - 1.0);
        fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.25, 1.0, r)));
        return;
    }
    vec4 base = vColor;
    vec3 colour = base.rgb;
    if (uMode == 0) {
        base *= texture(uTexture, vUv);
        vec3 n = normalize(vNormal);
        // Wrapped diffuse: the light reaches past the terminator, so shading stays soft.
        float diffuse = clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.18;
        colour = base.rgb * (ambient + uLightColor * diffuse) + vec3(rim);
    }
    float d = distance(vWorld, uCameraPosition);
    // Height fog: thicker near the ground, so the horizon melts into the fog colour.
    float height = clamp(1.0 - vWorld.y / 80.0, 0.3, 1.0);
    float fog = smoothstep(uFogRange.x, uFogRange.y, d) * height;
    if (d > uFogRange.y * 2.0) fog = 1.0;
    fragColor = vec4(mix(colour, uFogColor, fog), base.a);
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
    return true;
}

void WorldShader::Destroy() {
    if (program) glDeleteProgram(program);
    program = 0;
}

}  // namespace hl
