/*
 * Drives the world renderer through a real GL context and judges it by its counters and by the
 * pixels read back. The fixture opens a small hidden window, initialises the renderer on it, then
 * places a tagged camera and a fog object whose material colour becomes the background. Tests add
 * members to the scene and call Draw, which renders one frame and reads the framebuffer, so the
 * renderer's stats describe the latest Draw. The window has to exist before the renderer or a
 * shader is built, and has to outlive them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/render/gl/WorldShader.h"
#include "platform/window/GameWindow.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

constexpr int kW = 180, kH = 320;

// A hidden window on Mesa's offscreen driver, and the renderer on it (no UI: the world alone).
class WorldRendererTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The final 0 means do not overwrite: a driver already set in the environment wins. It has
        // to be set before the window opens, or SDL would already have chosen its video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings s;
        s.width = kW;
        s.height = kH;
        s.hidden = true;
        s.vsync = false;
        std::string error;
        window = GameWindow::Open(s, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<WorldRenderer>();
        ASSERT_TRUE(renderer->Init(error, false)) << error;

        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(Vector3(0, 12, -12));
        cam->transform().SetEulerAngles(Vector3(40, 0, 0));
        cam->AddComponent<Camera>();
        fog = scene.CreateGameObject("VerticalFog");
        fog->transform().SetPosition(Vector3(0, 0, 900));
        fog->AddComponent<MeshRenderer>()->mesh = "Plane";
        fog->GetComponent<MeshRenderer>()->material().color = Color{0.2f, 0.4f, 0.8f, 1};
    }
    // The renderer goes before the window because releasing GL objects needs the window's context.
    void TearDown() override {
        scene.Clear();
        renderer.reset();
        window.reset();
        SceneFixture::TearDown();
    }

    // Lays members out in rows of 30, half a unit apart: i = 31 gives x = 1 * 0.5 - 7.5 = -7 and z
    // = 0.5. Each call starts again at i = 0, so a second call puts its first members on top of
    // the earlier ones.
    void AddMembers(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* m = scene.CreateGameObject("Member");
            m->transform().SetPosition(Vector3(static_cast<float>(i % 30) * 0.5f - 7.5f, 0,
                                               static_cast<float>(i / 30) * 0.5f));
            m->AddComponent<Animator>()->SetTrigger("isRun");
            m->AddComponent<MeshRenderer>()->mesh = "Character";
            GameObject* gun = scene.CreateGameObject("Gun", &m->transform());
            gun->AddComponent<MeshRenderer>()->mesh = "Uzi";
        }
    }

    Pixels Draw() {
        renderer->Render(scene, kW, kH, 1.0f / 60.0f);
        return ReadFramebuffer(kW, kH);
    }

    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WorldRenderer> renderer;
    GameObject* fog = nullptr;
};

TEST_F(WorldRendererTest, DrawCallsStayTheSameFromFiftyToEightHundredMembers) {
    AddMembers(50);
    Draw();
    const int fifty = renderer->stats().drawCalls;
    const size_t fiftyInstances = renderer->stats().instances;
    AddMembers(750);
    Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Members grow sixteenfold, from 50 to 800, so asking for more than eight times the instances
    // leaves slack while still proving that the added members reach the renderer.
    EXPECT_GT(renderer->stats().instances, fiftyInstances * 8);
    // Lighter stand-ins for far members may add a kind or two; never one per member.
    EXPECT_LE(renderer->stats().drawCalls, fifty + 4);
    EXPECT_LT(renderer->stats().drawCalls, 30);
}

TEST_F(WorldRendererTest, TheBackgroundIsTheFogColourAndFollowsItsChange) {
    Pixels px = Draw();
    // Channels are packed as 0xRRGGBB: 0.2 * 255 = 51 = 0x33, 0.4 * 255 = 0x66 and 0.8 * 255 =
    // 0xCC.
    EXPECT_EQ(px.At(5, 5), 0x3366CCu);
    // The green-screen switch recolours the fog object's material.
    fog->GetComponent<MeshRenderer>()->material().color = Color{0, 1, 0, 1};
    px = Draw();
    EXPECT_EQ(px.At(5, 5), 0x00FF00u);
}

TEST_F(WorldRendererTest, AMemberIsDrawnInItsColourWhereTheCameraLooks) {
    AddMembers(1);
    scene.Find("Member")->GetComponent<MeshRenderer>()->material().color = Color{1, 0.1f, 0.1f, 1};
    scene.Find("Member")->transform().SetPosition(Vector3(0, 0, 2));
    const Pixels px = Draw();
    int red = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = px.At(x, y);
            const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 255),
                      b = static_cast<int>(c & 255);
            // Compares channels by ratio, so shading may darken the member: (200, 90, 90) counts
            // as red, (200, 110, 90) does not.
            if (r > 120 && g < r / 2 && b < r / 2) ++red;
        }
    EXPECT_GT(red, 30);
}

TEST_F(WorldRendererTest, EveryWorldShaderIsAlsoGlslEs300) {
    // A phone or browser port changes the version line and nothing else.
    WorldShader es;
    std::string error;
    EXPECT_TRUE(es.Build(error, true)) << error;
    es.Destroy();
}

}  // namespace
}  // namespace hl
