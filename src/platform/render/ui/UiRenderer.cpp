/*
 * Draws the frame's UI with OpenGL in two steps. Collect rebuilds the draw list on the CPU: world
 * labels first, then the canvases, then the ad overlay, so later ones lie on top. Draw uploads
 * changed atlas rows, vertices and indices, and runs the batches in list order with the shape or
 * the text program. Both do nothing until Init has succeeded, and Draw shows what the last Collect
 * gathered, so Collect comes first in a frame.
 */
#include "platform/render/ui/UiRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/GlyphAtlas.h"
#include "platform/render/ui/ScreenLayout.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiPainter.h"

namespace hl {

namespace {

// Bodies only: the version line (desktop or ES) is prepended when compiling.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vShape;
out vec4 vColor;
void main() {
    vUv = aUv;
    vShape = aShape;
    vColor = aColor;
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

// Both distances are in pixels and negative inside, and coverage falls from 1 to 0 over the one
// pixel around the edge. For half size (50, 20) and radius 10, the point (50, 0) gives q = (10,
// -10) and a distance of 10 - 10 = 0, so coverage is 0.5. The ellipse distance is an approximation
// scaled by the shorter half axis. Colour leaves multiplied by alpha, as Draw's blending expects.
const char* kShapeFragment = R"(
in vec2 vUv;
in vec4 vShape;
in vec4 vColor;
out vec4 fragColor;

float BoxDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float d;
    if (vShape.w < 0.5) {
        d = BoxDistance(vUv, vShape.xy, vShape.z);
    } else {
        d = (length(vUv / vShape.xy) - 1.0) * min(vShape.x, vShape.y);
    }
    float a = clamp(0.5 - d, 0.0, 1.0) * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// Glyphs: the field's edge, pushed out by the extra weight, over a soft dark outline.
const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vShape;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float uStepsPerPixel;
out vec4 fragColor;

void main() {
    float field = texture(uAtlas, vUv).r * 255.0 - 128.0;
    float d = field / uStepsPerPixel * vShape.x + vShape.z;
    float fill = clamp(d + 0.5, 0.0, 1.0) * vColor.a;
    float edge = clamp(d + vShape.y + 0.5, 0.0, 1.0) * vColor.a * 0.6;
    fragColor = vec4(vColor.rgb * fill, fill + edge * (1.0 - fill));
}
)";

// Digits, signs and letters that changing texts (counters, prices, timers) are made of.
constexpr const char* kWarmText =
    "0123456789+-x×÷%.,:!?()/ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Two seconds at 60 frames a second.
constexpr int kWarmPeriod = 120;  // [frames]

}  // namespace

struct UiRenderer::Impl {
    FontSet fonts;
    GlyphAtlas atlas;
    // Holds references to fonts and atlas, so it must stay declared after them.
    UiPainter painter{fonts, atlas};
    std::vector<ScreenItem> items;  // kept from frame to frame, as the lists below
    std::vector<ScreenRect> keepClear;
    UiDrawList list;
    // Zero means not created yet, which lets the destructor clean up after an Init that stopped
    // halfway.
    GLuint shapeProgram = 0, textProgram = 0, vao = 0, vbo = 0, ebo = 0, texture = 0;
    GLint shapeScreen = -1, textScreen = -1;
    // -1 stands for nothing uploaded yet.
    int uploadedGeneration = -1;
    int framesToWarm = 0;
    std::string warmText;  // kWarmText and the ad overlay's texts, made at the first warming

    // Needs the GL context that made these objects to be current.
    ~Impl() {
        if (texture) glDeleteTextures(1, &texture);
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (textProgram) glDeleteProgram(textProgram);
        if (shapeProgram) glDeleteProgram(shapeProgram);
    }

    // Leaves the atlas texture bound to the active texture unit; Draw relies on that and does not
    // bind it again.
    void UploadAtlas() {
        glBindTexture(GL_TEXTURE_2D, texture);
        // Rows are packed one byte per pixel, while GL by default expects each row to start at a
        // multiple of four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int begin = 0, end = 0;
        const bool dirty = atlas.TakeDirtyRows(begin, end);
        // A new generation sends the whole texture, which covers any changed rows as well.
        // Otherwise just the rows [begin, end) go up: with an atlas 1024 wide, rows 100 to 164 are
        // 64 rows read from byte 102400.
        if (uploadedGeneration != atlas.generation()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, atlas.pixels().data());
            uploadedGeneration = atlas.generation();
        } else if (dirty) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, atlas.size(), end - begin, GL_RED,
                            GL_UNSIGNED_BYTE,
                            atlas.pixels().data() + static_cast<size_t>(begin) * atlas.size());
        }
    }
};

UiRenderer::UiRenderer() = default;
// Defined here because destroying Impl needs its complete type.
UiRenderer::~UiRenderer() = default;

// Everything is built in a local Impl and moved to impl_ as the last step. A failure on the way
// returns false, frees what was made and leaves impl_ untouched.
bool UiRenderer::Init(std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->fonts.LoadDefault(error)) return false;
    impl->shapeProgram = CompileProgram(kVertex, kShapeFragment, error);
    if (impl->shapeProgram) impl->textProgram = CompileProgram(kVertex, kTextFragment, error);
    if (!impl->shapeProgram || !impl->textProgram) {
        error = "ui: shader: " + error;
        return false;
    }
    impl->shapeScreen = glGetUniformLocation(impl->shapeProgram, "uScreen");
    impl->textScreen = glGetUniformLocation(impl->textProgram, "uScreen");
    // Uniforms are set on the program in use and stay with it, so these two are set once. Unit 0
    // matches the GL_TEXTURE0 that Draw makes active.
    glUseProgram(impl->textProgram);
    glUniform1i(glGetUniformLocation(impl->textProgram, "uAtlas"), 0);
    glUniform1f(glGetUniformLocation(impl->textProgram, "uStepsPerPixel"),
                GlyphAtlas::kStepsPerPixel);

    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glGenBuffers(1, &impl->ebo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    // The vertex array remembers this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->ebo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Reads four floats from a three-float array on purpose: the fourth is shade, which follows
    // shape in UiVertex and reaches the shaders as vShape.w. Moving either field breaks this.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(3);
    // Normalised, so a byte of 255 arrives as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &impl->texture);
    glBindTexture(GL_TEXTURE_2D, impl->texture);
    // The default minifying filter uses mipmaps; none are uploaded, so without this the texture
    // could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    impl->UploadAtlas();
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    impl_ = std::move(impl);
    return true;
}

void UiRenderer::Collect(Scene& scene, int width, int height, const Matrix4& viewProjection) {
    if (!impl_) return;
    Impl& m = *impl_;
    // Cleared before the size check, so a window without area leaves nothing old for Draw.
    m.list.Clear();
    m.painter.NextFrame();
    if (width <= 0 || height <= 0) return;
    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    // A full atlas is rebuilt from what is drawn from now on.
    if (m.atlas.overflowed()) m.atlas.Clear();
    // Now and then, glyphs for texts not shown yet: a panel opening later has them ready.
    m.atlas.Adopt();
    // The count starts at 0, so the first frame warms at once and then every 120th frame after it.
    if (--m.framesToWarm <= 0) {
        // The first ad of a run would otherwise make its glyphs in the frame it shows.
        if (m.warmText.empty()) m.warmText = kWarmText + AdOverlayTexts();
        m.painter.Warm(scene, m.warmText);
        m.framesToWarm = kWarmPeriod;
    }
    LocalAds* ads = InstalledLocalAds();
    const AdOverlayLayout overlay = ads ? LayOutAdOverlay(*ads, screen) : AdOverlayLayout{};
    // Without a camera there is no world view to place labels in; under a full-screen ad
    // there is nothing of it to see.
    if (Camera::main() && !overlay.fullScreen) {
        const ScreenRect* banner = overlay.banner ? &overlay.bannerRect : nullptr;
        // The canvases are laid out before the labels so that LabelKeepClear can work out, from
        // them and the banner, the areas labels should avoid.
        LayOutCanvases(scene, screen, m.painter.layouts(), m.items);
        LabelKeepClear(m.items, screen, banner, m.keepClear);
        m.painter.PaintWorldLabels(scene, viewProjection, screen, m.list, m.keepClear);
    }
    m.painter.PaintCanvases(scene, screen, m.list);
    if (ads) PaintAdOverlay(overlay, m.painter, m.list);
}

void UiRenderer::Draw(int width, int height) {
    if (!impl_ || width <= 0 || height <= 0) return;
    Impl& m = *impl_;
    // Returns before any GL state is touched.
    if (m.list.empty()) return;
    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));

    // The caller's switches are remembered here and put back at the end.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
    glViewport(0, 0, width, height);

    glActiveTexture(GL_TEXTURE0);
    // Runs after Collect, so glyphs added to the atlas while painting are on the GPU before the
    // text batches sample them.
    m.UploadAtlas();
    glUseProgram(m.shapeProgram);
    // Each program has its own uScreen, so both are set.
    glUniform2f(m.shapeScreen, screen.x, screen.y);
    glUseProgram(m.textProgram);
    glUniform2f(m.textScreen, screen.x, screen.y);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.list.vertices().size() * sizeof(UiVertex)),
                 m.list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.list.indices().size() * sizeof(uint32_t)),
                 m.list.indices().data(), GL_STREAM_DRAW);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // Labels are tested against the world's depth but do not write their own, so overlapping glyph
    // quads blend in list order instead of hiding each other.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    for (const UiDrawList::Batch& b : m.list.batches()) {
        if (b.depthTested)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glUseProgram(b.text ? m.textProgram : m.shapeProgram);
        // The offset is in bytes: a batch starting at index 300 starts at byte 1200.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(depthMask);
    glDepthFunc(static_cast<GLenum>(depthFunc));

    // The last batch may have left the depth test on, so it is switched off before the caller's
    // setting is restored.
    glDisable(GL_DEPTH_TEST);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace hl
