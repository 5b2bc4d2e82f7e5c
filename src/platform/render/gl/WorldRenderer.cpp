/*
 * Draws a scene with OpenGL: the collector fills a RenderList, its instances go into one shared
 * buffer, and the batches are drawn from that buffer in the same order. Opaque batches come first,
 * then blob shadows, transparent batches, ribbons and finally the optional UI. Meshes and textures
 * are uploaded on first use and kept until the renderer is destroyed. Init must succeed before
 * Render draws anything, and a GL context must be current for both and for destruction.
 */
#include "platform/render/gl/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/ProceduralTexture.h"
#include "platform/render/gl/RenderList.h"
#include "platform/render/gl/SceneCollector.h"
#include "platform/render/gl/WorldShader.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/core/Log.h"

namespace hl {

namespace {

// The look of a bright day: sun from behind the camera's left shoulder, a blue sky and warm
// bounce light from the ground.
const Vector3 kSunDirection = glm::normalize(Vector3(-0.35f, -0.85f, 0.4f));  // it shines along
const Vector3 kSunColor(0.75f, 0.72f, 0.66f);
const Vector3 kSkyAmbient(0.50f, 0.55f, 0.65f);
const Vector3 kGroundAmbient(0.38f, 0.34f, 0.30f);
// Used when the scene offers no "VerticalFog" colour.
const Color kDefaultFog{0.51f, 0.82f, 1.0f, 1.0f};
constexpr float kFogStart = 70;  // [u] from the camera
constexpr float kFogEnd = 260;

// Plain GL names with no destructor, so copies are harmless; Impl deletes them.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// A unit quad on the ground plane, facing up, uv over its square: the blob shadow.
MeshData ShadowQuad() {
    MeshData m;
    const Vector3 n(0, 1, 0);
    m.vertices = {{{-0.5f, 0, -0.5f}, n, {1, 1, 1, 1}, {0, 0}},
                  {{0.5f, 0, -0.5f}, n, {1, 1, 1, 1}, {1, 0}},
                  {{0.5f, 0, 0.5f}, n, {1, 1, 1, 1}, {1, 1}},
                  {{-0.5f, 0, 0.5f}, n, {1, 1, 1, 1}, {0, 1}}};
    // With back faces culled, just one of the two windings survives from any side, so the blended
    // shadow is not laid down twice.
    m.indices = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};  // both sides: no winding to get wrong
    return m;
}

}  // namespace

// Owns the GL objects and what is carried from frame to frame. Members that hold GL names start at
// 0, which glDelete* ignores, so an Impl dropped halfway through Init can still be destroyed.
struct WorldRenderer::Impl {
    WorldShader shader;
    // Keyed by address: a MeshData must stay alive and unchanged once drawn, because later edits
    // are not uploaded and a new mesh at a reused address would get the old buffers.
    std::unordered_map<const MeshData*, GpuMesh> meshes;
    struct Tex {
        GLuint id = 0;
        float worldMetres = 0;
    };
    std::map<std::string, Tex, std::less<>> textures;
    // One white pixel, bound wherever there is no real texture, so the same shaders serve both
    // cases.
    GLuint white = 0;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;  // in instances
    GLuint ribbonVao = 0, ribbonBuffer = 0;
    size_t ribbonCapacity = 0;
    // A member rather than a temporary, since its address is its key in meshes.
    MeshData shadowQuad = ShadowQuad();
    SceneCollector collector;
    RenderList list;
    std::unique_ptr<UiRenderer> ui;

    ~Impl() {
        for (auto& [mesh, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        // Names that could not be made share the white texture, which is deleted once below.
        for (auto& [name, tex] : textures)
            if (tex.id != white) glDeleteTextures(1, &tex.id);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &ribbonVao);
        glDeleteBuffers(1, &ribbonBuffer);
        shader.Destroy();
    }

    // Returns the GPU copy of a mesh, uploading it on first use. That first use leaves no vertex
    // array bound and changes the GL_ARRAY_BUFFER binding, so callers bind their own afterwards.
    GpuMesh& Mesh(const MeshData& data) {
        auto it = meshes.find(&data);
        if (it != meshes.end()) return it->second;
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        auto attr = [&](GLuint slot, GLint n, size_t offset) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
        };
        attr(kAttrPosition, 3, offsetof(MeshVertex, position));
        attr(kAttrNormal, 3, offsetof(MeshVertex, normal));
        attr(kAttrColor, 4, offsetof(MeshVertex, color));
        attr(kAttrUv, 2, offsetof(MeshVertex, uv));
        glGenBuffers(1, &g.ibo);
        // The index buffer binding is recorded in the bound vertex array, so it must be made while
        // g.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(data.indices.size());
        // The instance attributes read the shared instance buffer; their offset is set per draw.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Six slots in a row: four for the matrix columns, then instance colour and uv, whose
        // slots must be kAttrModel + 4 and + 5. Divisor 1 advances them once per instance instead
        // of once per vertex.
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(kAttrModel + i);
            glVertexAttribDivisor(kAttrModel + i, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(&data, g).first->second;
    }

    // An empty name gives white with worldMetres 0, which Render takes as an ordinary Lit surface.
    // Otherwise the image is made once and cached by name.
    Tex Texture(const std::string& name) {
        if (name.empty()) return {white, 0};
        auto it = textures.find(name);
        if (it != textures.end()) return it->second;
        TextureImage img;
        GLuint tex = white;
        if (MakeTexture(name, img)) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, img.rgba.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        } else {
            Log::Warning("render: no texture named \"" + name + "\"; drawn untextured");
        }
        // Failures are cached too, so a missing texture is warned about once and not tried again
        // each frame.
        return textures.emplace(name, Tex{tex, img.worldMetres}).first->second;
    }

    // Copies every batch's instances into the one instance buffer, in batch order.
    void UploadInstances(size_t total) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        if (total > instanceCapacity) {
            // At least doubling keeps reallocation rare: from 100, a need of 120 gives 200, and a
            // need of 500 gives 500.
            instanceCapacity = std::max(total, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(instanceCapacity * sizeof(MeshInstance)), nullptr,
                         GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for last frame's draws.
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(instanceCapacity * sizeof(MeshInstance)), nullptr,
                         GL_STREAM_DRAW);
        }
        // `at` counts instances, not bytes. Render walks the batches with the same running count,
        // so both loops must visit them in the same order.
        size_t at = 0;
        for (const MeshBatch& b : list.batches()) {
            if (b.instances.empty()) continue;
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(MeshInstance)),
                            static_cast<GLsizeiptr>(b.instances.size() * sizeof(MeshInstance)),
                            b.instances.data());
            at += b.instances.size();
        }
        // Shadows go straight after the last batch; Render looks for them at list.instanceCount(),
        // which must equal the sum of the batch sizes.
        if (!list.shadows().empty())
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(MeshInstance)),
                            static_cast<GLsizeiptr>(list.shadows().size() * sizeof(MeshInstance)),
                            list.shadows().data());
    }

    // Draws `count` instances starting at instance `first` of the shared buffer. The start is set
    // by moving the attribute pointers: with first = 10 each one begins 10 * sizeof(MeshInstance)
    // bytes further on.
    void DrawInstanced(const MeshData& data, size_t first, size_t count, int& drawCalls) {
        // Must come before the binds below, as a first upload unbinds the vertex array.
        GpuMesh& g = Mesh(data);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
        const size_t base = first * sizeof(MeshInstance);
        // A matrix attribute takes four slots, one per column. The offsets count from the start of
        // MeshInstance, so its matrix must stay the first member.
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(kAttrModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + i * sizeof(Vector4)));
        glVertexAttribPointer(kAttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(kAttrInstanceUv, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, uv)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++drawCalls;
    }

    void DrawRibbons(int& drawCalls) {
        const auto& v = list.ribbons();
        if (v.empty()) return;
        glBindVertexArray(ribbonVao);
        glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer);
        // Grows like the instance buffer, but the storage is replaced on every call, so the driver
        // need not wait for draws still reading the old one.
        if (v.size() > ribbonCapacity) ribbonCapacity = std::max(v.size(), ribbonCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(ribbonCapacity * sizeof(RibbonVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(v.size() * sizeof(RibbonVertex)), v.data());
        // No instance arrays here: the constant attribute values stand in for one identity
        // instance.
        const Matrix4 id(1.0f);
        // These constants belong to the context, not to the vertex array, and apply because
        // ribbonVao leaves these slots disabled.
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttrib4fv(kAttrModel + i, glm::value_ptr(id[static_cast<int>(i)]));
        glVertexAttrib4f(kAttrInstanceColor, 1, 1, 1, 1);
        glVertexAttrib4f(kAttrInstanceUv, 1, 1, 0, 0);
        glVertexAttrib3f(kAttrNormal, 0, 1, 0);
        glVertexAttrib2f(kAttrUv, 0, 0);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        ++drawCalls;
    }
};

WorldRenderer::WorldRenderer() = default;
WorldRenderer::~WorldRenderer() = default;

// Builds everything in a local Impl and hands it to impl_ at the very end. After a failure impl_
// is untouched, so on a new renderer Render draws nothing.
bool WorldRenderer::Init(std::string& error, bool withUi) {
    auto impl = std::make_unique<Impl>();
    if (!impl->shader.Build(error)) return false;
    // Has to exist before the first Mesh call, which binds it while setting up a vertex array.
    glGenBuffers(1, &impl->instanceBuffer);
    glGenTextures(1, &impl->white);
    glBindTexture(GL_TEXTURE_2D, impl->white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps; with a single level the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &impl->ribbonVao);
    glBindVertexArray(impl->ribbonVao);
    glGenBuffers(1, &impl->ribbonBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, impl->ribbonBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
    // Only position and colour are read from the buffer; DrawRibbons supplies the other attributes
    // as constants.
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
    glBindVertexArray(0);

    if (withUi) {
        impl->ui = std::make_unique<UiRenderer>();
        if (!impl->ui->Init(error)) return false;
    }
    impl_ = std::move(impl);
    return true;
}

// Draws one frame into the bound framebuffer. Without a main camera it still clears to the fog
// colour and draws the UI, but no world.
void WorldRenderer::Render(Scene& scene, int width, int height, float dt) {
    // Reset before the early return, so a skipped frame does not report the previous frame's
    // numbers.
    stats_ = {};
    if (!impl_ || width <= 0 || height <= 0) return;
    Impl& r = *impl_;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);  // the UI may leave its clip on

    const Camera* camera = Camera::main();
    Vector3 eye(0, 0, 0);
    r.list.Clear();
    if (camera) {
        const Transform* t = camera->transform();
        eye = t->position();
        const Matrix4 view = glm::lookAtLH(eye, eye + t->forward(), t->up());
        // The LH_NO form suits a left-handed world and OpenGL's depth range of -1 to 1. The field
        // of view is vertical and in degrees.
        const Matrix4 projection =
            glm::perspectiveLH_NO(glm::radians(camera->fieldOfView),
                                  static_cast<float>(width) / static_cast<float>(height),
                                  camera->nearClip, camera->farClip);
        viewProjection_ = projection * view;
        // For example, height 1080 and a 60 degree view give 1080 / (2 * 0.577), about 935 pixels
        // for one unit at distance one.
        const float pixelsPerUnit =
            static_cast<float>(height) / (2 * std::tan(glm::radians(camera->fieldOfView) / 2));
        r.collector.Collect(scene, {viewProjection_, eye, dt, pixelsPerUnit}, r.list);
    }

    // The fog's colour is the "VerticalFog" scenery's: the green-screen switch recolours it.
    Color fog = kDefaultFog;
    // Without a camera Collect has not run this frame, so the collector's colour could be an old
    // one and the scene is searched instead.
    if (const Color* c = camera ? r.collector.fogColor() : nullptr) {
        fog = *c;
    } else if (const GameObject* f = scene.Find("VerticalFog")) {
        if (const auto* mr = f->GetComponent<MeshRenderer>())
            fog = mr->materials.empty() ? mr->color : mr->materials[0].color;
    }
    // The background takes the same colour as u.fogColor, so fogged geometry and empty sky match.
    glClearColor(fog.r, fog.g, fog.b, 1);
    glClearDepthf(1);  // the ES spelling: Mesa has both
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        // Batch instances only; this is also the index of the first shadow in the shared buffer.
        size_t total = r.list.instanceCount();
        r.UploadInstances(total + r.list.shadows().size());

        WorldUniforms u;
        u.viewProjection = viewProjection_;
        // Negated, because the uniform points towards the light while kSunDirection is the way it
        // shines.
        u.lightDirection = -kSunDirection;
        u.lightColor = kSunColor;
        // A scene's own light, when it has one, shines along its forward axis.
        if (const Light* light = r.collector.light()) {
            u.lightDirection = -glm::normalize(light->transform()->forward());
            // Scaled by 0.75, the sun's red part: a white light of intensity 1 gives (0.75, 0.75,
            // 0.75), without the sun's warm tint.
            u.lightColor = Vector3(light->color.r, light->color.g, light->color.b) *
                           light->intensity * kSunColor.x;
        }
        u.skyColor = kSkyAmbient;
        u.groundColor = kGroundAmbient;
        u.fogColor = Vector3(fog.r, fog.g, fog.b);
        u.fogRange = Vector2(kFogStart, kFogEnd);
        u.cameraPosition = eye;
        // Texture and the draws below bind to the active unit, so it is chosen before any of them.
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The world is left-handed (x right, y up, z forward) and so is the projection: an
        // outward face wound counter-clockwise in world space reaches the screen clockwise.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);

        // Shadows lie on the opaque ground, under anything see-through (a gate's panel).
        bool shadowsDrawn = false;
        // Also switches the state from opaque to see-through: blending on, depth writes off. That
        // happens before the check for an empty list, because transparent batches and ribbons rely
        // on it even when there are no shadows.
        auto drawShadows = [&] {
            shadowsDrawn = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            if (r.list.shadows().empty()) return;
            r.shader.Use(WorldVariant::BlobShadow, u);
            glBindTexture(GL_TEXTURE_2D, r.white);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the quads slightly towards the camera in depth, so they win against ground in
            // the same plane instead of flickering.
            glPolygonOffset(-1, -1);
            r.DrawInstanced(r.shadowQuad, total, r.list.shadows().size(), stats_.drawCalls);
            glDisable(GL_POLYGON_OFFSET_FILL);
        };

        // First instance of the current batch, in step with UploadInstances.
        size_t at = 0;
        // The variant in use, or -1 for none, to avoid switching programs between batches that
        // share one.
        int bound = -1;
        for (const MeshBatch& b : r.list.batches()) {
            if (b.instances.empty()) continue;
            // Transparent batches must follow the opaque ones: an opaque batch after this point
            // would be blended and write no depth.
            if (b.transparent && !shadowsDrawn) {
                drawShadows();
                // Drawing shadows may have changed the program, so the next batch has to call Use
                // again.
                bound = -1;
            }
            const Impl::Tex tex = r.Texture(b.texture);
            const WorldVariant variant =
                tex.worldMetres > 0 ? WorldVariant::LitGroundUv : WorldVariant::Lit;
            // Ground textures call Use every time, even with the variant unchanged, since two of
            // them may differ in worldMetres and the uniform must follow.
            if (static_cast<int>(variant) != bound || tex.worldMetres > 0) {
                if (tex.worldMetres > 0) u.groundUvMetres = tex.worldMetres;
                r.shader.Use(variant, u);
                bound = static_cast<int>(variant);
            }
            glBindTexture(GL_TEXTURE_2D, tex.id);
            r.DrawInstanced(*b.mesh, at, b.instances.size(), stats_.drawCalls);
            at += b.instances.size();
            // Counted per instance: a mesh of 36 indices drawn 100 times adds 1200 triangles.
            stats_.triangles += b.mesh->indices.size() / 3 * b.instances.size();
            stats_.vertices += b.mesh->vertices.size() * b.instances.size();
        }
        // With no transparent batch the shadows are still due, and the ribbons need the blend
        // state this sets.
        if (!shadowsDrawn) drawShadows();

        // Ribbons are flat strips, so without culling they show whichever way their triangles are
        // wound.
        glDisable(GL_CULL_FACE);
        if (!r.list.ribbons().empty()) {
            r.shader.Use(WorldVariant::Ribbon, u);
            r.DrawRibbons(stats_.drawCalls);
        }
        glBindVertexArray(0);
        // Undoes what drawShadows left on, so the UI starts with depth writes on and blending off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);

        // Shadows are counted apart and are not part of `instances`.
        stats_.instances = total;
        stats_.culled = r.collector.culled();
        stats_.shadows = r.list.shadows().size();
        stats_.particles = r.collector.particles().liveParticles();
    }

    // Drawn last and without depth testing, so the world cannot hide it. With no camera this
    // frame, viewProjection_ still holds its earlier value.
    if (r.ui) {
        glDisable(GL_DEPTH_TEST);
        r.ui->Draw(scene, width, height, viewProjection_);
    }
}

}  // namespace hl
