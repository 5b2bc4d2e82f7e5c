// The world renderer on a hidden window (SDL's offscreen driver, Mesa llvmpipe here): draw calls
// for a crowd of 50, of the game's most (500) and of 800, and the time of a busy frame at the
// phone's 540x960: 300 members, 120 zombies of every kind and their bullets with trails. llvmpipe
// draws on the CPU, so frame times include its work: the busy frame is presented as the window does
// (llvmpipe rasterises one frame while the next is prepared), the draw-call runs wait for each
// frame (glFinish).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "game/art/GameArt.h"
#include "game/level/LevelBounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/RenderList.h"
#include "platform/render/gl/SceneCollector.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/window/GameWindow.h"

namespace hl {
namespace {

// Builds scenes from the game's meshes and times three things: the renderer waiting for each
// frame, a busy frame presented to the window, and the collection of that busy frame on the CPU
// alone. Each benchmark makes its own Scene on the stack, makes it current, fills it with the Add
// functions and takes it back out of use at the end. AddWorld comes first, because it registers
// the types and meshes that the other objects rely on. The two drawing benchmarks share one window
// and renderer through Context; the third never opens a window.
constexpr int kWidth = 540, kHeight = 960;
// AddCrowd gives each member one child per name and counts to ten by itself, so a change in length
// here needs the same change there.
const char* kGuns[] = {"Pistol",  "Shotgun",  "Launcher", "Uzi",   "LavaGun",
                       "Grenade", "Shuriken", "Flamer",   "Kunai", "Sniper"};
// Picked by i % 4. isRun stands twice, so half the members get it and a quarter each get the other
// two.
const char* kStates[] = {"isRun", "isIdleFire", "isThrow", "isRun"};

// A null renderer means that setup failed, with the reason in error. The window is declared first
// and so destroyed last, which keeps it open while the renderer goes.
struct Gl {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WorldRenderer> renderer;
    std::string error;
};

// The static is filled on the first call only. A failure is kept too: later benchmarks get the
// same error and skip without trying again.
Gl& Context() {
    static Gl gl = [] {
        Gl g;
        // Has to be set before the window opens. The last argument 0 leaves a driver already
        // chosen in the environment in force.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        // With vsync, Present would wait for the display and the frame rate would show its
        // refresh, not our work.
        s.vsync = false;
        g.window = GameWindow::Open(s, g.error);
        if (!g.window) return g;
        g.renderer = std::make_unique<WorldRenderer>();
        // Dropping a renderer that failed to start lets callers test one pointer for both kinds of
        // failure.
        if (!g.renderer->Init(g.error)) g.renderer.reset();
        return g;
    }();
    return gl;
}

// Without a parent the object is a root of the scene, which is what Animate looks through. The
// object is returned so that callers can place it in the same expression.
GameObject* Renderer(Scene& scene, const char* name, const char* mesh, Color colour,
                     Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->material().color = colour;
    return go;
}

// The crowd as the game builds it: a body, ten guns of which one shows, spread over the track.
void AddCrowd(Scene& scene, int members) {
    GameObject* parent = scene.CreateGameObject("CharacterParent");
    for (int i = 0; i < members; ++i) {
        GameObject* m =
            Renderer(scene, "Member", "Character", {0.2f, 0.45f, 1, 1}, &parent->transform());
        // A sunflower spiral: the radius grows with the square root of i and each step turns by
        // 2.4 radians, about the golden angle, so density stays even at any crowd size. Member 100
        // stands 4.5 from the centre, member 299 about 7.8.
        const float ring = std::sqrt(static_cast<float>(i)) * 0.45f;
        const float angle = static_cast<float>(i) * 2.4f;
        m->transform().SetLocalPosition(Vector3(std::cos(angle) * ring, 0, std::sin(angle) * ring));
        auto* a = m->AddComponent<Animator>();
        a->SetTrigger(kStates[i % 4]);
        for (int g = 0; g < 10; ++g) {
            GameObject* gun = Renderer(scene, "Model", kGuns[g], {1, 1, 1, 1}, &m->transform());
            gun->transform().SetLocalPosition(Vector3(0.25f, 1, 0.35f));
            // Member 13 shows gun 3, the Uzi. The other nine stay in the scene as inactive
            // objects, so 300 members bring 3000 guns of which 300 are active.
            if (g != i % 10) gun->SetActive(false);
        }
    }
}

// Rows of twelve, 2.5 apart, starting at z 25; zombie 30 stands at x 0.4, z 30. Of 120 zombies, 12
// wear helmet and shield, 16 carry a bomb, 11 a sword and 81 nothing.
void AddZombies(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* z = scene.CreateGameObject("Zombie");
        // Multiples of 10 are multiples of 5 as well, so they must be tested first. Of 120
        // zombies, 12 get scale 2, 12 get 1.5 and 96 get 1.
        const float scale = i % 10 == 0 ? 2.0f : i % 5 == 0 ? 1.5f : 1.0f;
        z->transform().SetPosition(Vector3(static_cast<float>(i % 12) * 1.4f - 8, 0,
                                           25 + static_cast<float>(i / 12) * 2.5f));
        z->transform().SetLocalScale(Vector3(scale));
        z->transform().SetEulerAngles(Vector3(0, 180, 0));
        z->AddComponent<Animator>()->SetTrigger("isRun");
        Renderer(scene, "Body", "Zombie", {0.45f, 0.75f, 0.35f, 1}, &z->transform());
        // The first match wins, so each zombie has one kind of gear: 70 gets armour, not a bomb,
        // and 63 a bomb, not a sword.
        if (i % 10 == 0) {
            Renderer(scene, "HeadArmor", "Helmet", {0.6f, 0.6f, 0.65f, 1}, &z->transform())
                ->transform()
                .SetLocalPosition(Vector3(0, 1.75f, 0));
            Renderer(scene, "Shield", "Shield", {0.6f, 0.6f, 0.65f, 1}, &z->transform())
                ->transform()
                .SetLocalPosition(Vector3(0.1f, 1, 0.55f));
        } else if (i % 7 == 0) {
            Renderer(scene, "Bomb", "Bomb", {0.2f, 0.2f, 0.2f, 1}, &z->transform())
                ->transform()
                .SetLocalPosition(Vector3(0, 1.2f, -0.3f));
        } else if (i % 9 == 0) {
            Renderer(scene, "Sword", "Sword", {0.8f, 0.8f, 0.85f, 1}, &z->transform())
                ->transform()
                .SetLocalPosition(Vector3(0.3f, 1, 0.3f));
        }
    }
}

// Twenty to a row, rows 2 apart from z 3, every fourth with a trail: 200 bullets give 10 rows and
// 50 trails. They must stay roots named "Bullet", or Animate no longer moves them.
void AddBullets(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* b = Renderer(scene, "Bullet", "Bullet", {1, 0.85f, 0.2f, 1});
        b->transform().SetPosition(Vector3(static_cast<float>(i % 20) * 0.5f - 5, 1,
                                           3 + static_cast<float>(i / 20) * 2.0f));
        if (i % 4 == 0) {
            auto* t = b->AddComponent<TrailRenderer>();
            t->color = Color{1, 1, 1, 0.8f};
            t->width = 0.15f;
        }
    }
}

void AddWorld(Scene& scene) {
    // The renderer finds what to draw through the scene's lists of registered types; the
    // bodies, guns and zombies are the game's meshes.
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterGameArt();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // BusyFrameCollect writes this position out again for its view, so the two must change
    // together.
    cam->transform().SetPosition(Vector3(0, 15, -12));
    cam->transform().SetEulerAngles(Vector3(50, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* ground = Renderer(scene, "Ground", "Cube", {0.6f, 0.64f, 0.68f, 1});
    ground->GetComponent<MeshRenderer>()->material().texture = "ground";
    ground->transform().SetPosition(Vector3(0, -0.5f, 60));
    ground->transform().SetLocalScale(Vector3(12, 1, 160));
    for (int i = 0; i < 4; ++i) {
        GameObject* fx = scene.CreateGameObject("Explosion");
        fx->transform().SetPosition(Vector3(static_cast<float>(i) * 3 - 4, 1, 28));
        auto* ps = fx->AddComponent<ParticleSystem>();
        // Looping keeps particles coming however many frames the benchmark runs.
        ps->loop = true;
        ps->burstCount = 40;
        ps->startColor = Color{1, 0.5f, 0.1f, 1};
    }
}

// Moves the bullets forward so that trails have length and the frame is not a still.
void Animate(Scene& scene) {
    for (GameObject* root : scene.roots()) {
        if (root->name != "Bullet") continue;
        Vector3 p = root->transform().position();
        // A fixed step per call, whatever the frame took. From 3 a bullet passes 40 after 47 calls
        // and the next call puts it back at 3, so the load repeats for as long as the loop runs.
        p.z = p.z > 40 ? 3 : p.z + 0.8f;
        root->transform().SetPosition(p);
    }
}

void DrawCalls(benchmark::State& state) {
    Gl& gl = Context();
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    Scene scene;
    Scene::SetCurrent(&scene);
    AddWorld(scene);
    AddCrowd(scene, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The fixed time step advances the animation equally in each frame, however slow the
        // drawing is.
        gl.renderer->Render(scene, kWidth, kHeight, 1.0f / 60.0f);
        glFinish();
    }
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
    state.counters["instances"] = static_cast<double>(gl.renderer->stats().instances);
    // The scene dies at the end of this function, so the current pointer must be cleared before
    // that.
    Scene::SetCurrent(nullptr);
}
BENCHMARK(DrawCalls)->Arg(50)->Arg(kMaxCrowd)->Arg(800)->Arg(1000)->Unit(benchmark::kMillisecond);

void BusyFrame(benchmark::State& state) {
    Gl& gl = Context();
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    Scene scene;
    Scene::SetCurrent(&scene);
    AddWorld(scene);
    AddCrowd(scene, 300);
    AddZombies(scene, 120);
    AddBullets(scene, 200);
    for (auto _ : state) {
        Animate(scene);
        gl.renderer->Render(scene, kWidth, kHeight, 1.0f / 60.0f);
        gl.window->Present();
    }
    const FrameStats& s = gl.renderer->stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instances"] = static_cast<double>(s.instances);
    state.counters["triangles"] = static_cast<double>(s.triangles);
    // kIsRate divides the frames by the measured time: 120 iterations in 2 seconds show as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Scene::SetCurrent(nullptr);
}
// Real time, because work on other threads and waits inside Present do not show in this thread's
// CPU time, which fps would otherwise be divided by.
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of the busy frame alone: walking the scene, posing bodies, filling the batches.
void BusyFrameCollect(benchmark::State& state) {
    Scene scene;
    Scene::SetCurrent(&scene);
    AddWorld(scene);
    AddCrowd(scene, 300);
    AddZombies(scene, 120);
    AddBullets(scene, 200);
    SceneCollector collector;
    RenderList list;
    CollectView view;
    view.cameraPosition = Vector3(0, 15, -12);
    const Transform& cam = scene.Find("Main Camera")->transform();
    // The view is applied first, then the projection. The cast comes before the division, since
    // 540 / 960 in integers would be 0.
    view.viewProjection =
        glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.3f,
                              1000.0f) *
        glm::lookAtLH(cam.position(), cam.position() + cam.forward(), cam.up());
    view.dt = 1.0f / 60.0f;
    for (auto _ : state) {
        Animate(scene);
        // List and collector are kept between iterations, so the last frame's instances have to be
        // emptied out first.
        list.Clear();
        collector.Collect(scene, view, list);
        benchmark::DoNotOptimize(list.instanceCount());
    }
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BusyFrameCollect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hl
