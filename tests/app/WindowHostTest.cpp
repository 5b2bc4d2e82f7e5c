// The window host in this process on Mesa's offscreen driver, fed SDL events as a player's
// keyboard and mouse would send them.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "Frame.h"
#include "WindowHost.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace hl {
namespace {

using ::testing::HasSubstr;

// Tests push events into SDL's own queue and let the host fetch them, so the translation from SDL
// to the EventSystem is covered as well.
class WindowHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the variable when its video part starts, so it must be set before the host
        // opens. The last argument overrides a value from the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Options options;
        options.windowWidth = 200;
        options.windowHeight = 400;
        std::string error;
        host = WindowHost::Open(options, error);
        // A fatal failure in SetUp skips the test body but not TearDown, which therefore has to
        // cope with an empty host.
        ASSERT_TRUE(host) << error;
        Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        Scene::SetCurrent(nullptr);
        host.reset();
    }

    // SDL copies the event into its queue and returns 1; 0 means a filter dropped it and a
    // negative value is an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }

    void Frame() { RunFrame(scene, host.get()); }

    Scene scene;
    std::unique_ptr<WindowHost> host;
};

TEST_F(WindowHostTest, PointerKeysAndFocusReachTheSceneAndOnlyTheCloseQuits) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // SDL counts y down from the top of the 400 high window, so 100 here becomes 400 - 100 = 300
    // in the scene.
    down.button.x = 50;
    down.button.y = 100;
    Push(down);
    PushKey(SDLK_SPACE);
    // Polling only queues the input: the queued pointer can be read at once, while GetKeyDown
    // answers after the next Step.
    host->PollInput(scene);
    EventSystem& events = scene.System<EventSystem>();
    EXPECT_EQ(events.screenSize(), Vector2(200, 400));
    EXPECT_TRUE(events.queuedPointerHeld());
    EXPECT_EQ(events.queuedPointerPosition(), Vector2(50, 300));  // y up from the bottom
    scene.Step(1.0f / 60.0f);
    EXPECT_TRUE(events.GetKeyDown("Space"));
    EXPECT_FALSE(scene.quitRequested());

    // Escape is the game's (it pauses); the focus is told through Application.
    PushKey(SDLK_ESCAPE);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    EXPECT_TRUE(events.GetKeyDown("Escape"));
    EXPECT_FALSE(Application::isFocused);
    EXPECT_FALSE(scene.quitRequested());
    // The regained focus and the close request wait in the queue together, and a single frame must
    // handle both.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(Application::isFocused);
    EXPECT_TRUE(scene.quitRequested());
}

TEST_F(WindowHostTest, TheAutoplayKeyHandsTheCrowdToTheDriverAndBack) {
    PushKey(SDLK_p);
    std::ostringstream out, err;
    int frames = 0;
    // Play repeats the callback until the scene is asked to quit. The first P is already queued,
    // so autoplay starts without a level count being passed.
    host->Play(
        scene,
        [&] {
            Frame();
            // The player takes the crowd back, and closes the window a little later.
            if (++frames == 3) PushKey(SDLK_p);
            if (frames == 8) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                Push(quit);
            }
        },
        out, err);
    EXPECT_TRUE(scene.quitRequested());
    EXPECT_THAT(out.str(), HasSubstr("autoplay: on"));
    EXPECT_THAT(out.str(),
                HasSubstr("autoplay: off after 0 levels (0 won, 0 lost); the crowd is yours"));
    // The quit is pushed after frame 8 has polled its input, so frame 9 is the earliest that can
    // see it.
    EXPECT_GE(frames, 9);
}

TEST_F(WindowHostTest, LevelsAskedForAreAutoplayedFromTheStart) {
    std::ostringstream out, err;
    int frames = 0;
    // The last argument asks for two levels, which must switch autoplay on with no key pressed.
    // The quit pushed in frame 4 ends the loop, so the test does not wait for levels to be played.
    host->Play(
        scene,
        [&] {
            Frame();
            if (++frames == 4) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                Push(quit);
            }
        },
        out, err, 2);
    EXPECT_THAT(out.str(), HasSubstr("autoplay: on"));
}

}  // namespace
}  // namespace hl
