/*
 * Feeds hand-made SDL events through WindowInput and checks the window events that come out. Small
 * builders make the mouse, finger and key events, and Translate runs a list of them through one
 * fresh WindowInput. What it remembers, such as the finger being followed, therefore carries along
 * a list but not from test to test. Expected positions are drawable pixels with y counted from the
 * bottom.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/WindowInput.h"

namespace hl {
namespace {

using Kind = WindowEvent::Kind;

// A 540x960 window on a display of twice the density: 1080x1920 drawable pixels.
const Vector2 kWindow(540, 960);
const Vector2 kDrawable(1080, 1920);

// SDL_Event is a union, so the type decides whether the motion or the button member is filled;
// `button` is not used for a motion.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y down, where the mouse
// has window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

std::vector<WindowEvent> Translate(const std::vector<SDL_Event>& events) {
    WindowInput input;
    std::vector<WindowEvent> out;
    for (const SDL_Event& e : events) input.Translate(e, kWindow, kDrawable, out);
    return out;
}

TEST(WindowInputTest, AMouseDragBecomesPixelsWithYUp) {
    const auto out =
        Translate({Mouse(SDL_MOUSEMOTION, 10, 10),  // hovering: not the game's business
                   Mouse(SDL_MOUSEBUTTONDOWN, 100, 900), Mouse(SDL_MOUSEMOTION, 150, 880),
                   Mouse(SDL_MOUSEBUTTONDOWN, 150, 880, 0, SDL_BUTTON_RIGHT),
                   Mouse(SDL_MOUSEBUTTONUP, 200, 860)});
    // Five events give three: the hover before the press and the right button pressed during the
    // drag yield nothing.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::PointerDown);
    // Mouse (100, 900) doubles to (200, 1800), and 1920 - 1800 puts y at 120.
    EXPECT_EQ(out[0].position, Vector2(200, 120));
    EXPECT_EQ(out[1].kind, Kind::PointerMove);
    EXPECT_EQ(out[1].position, Vector2(300, 160));
    EXPECT_EQ(out[2].kind, Kind::PointerUp);
    EXPECT_EQ(out[2].position, Vector2(400, 200));
}

TEST(WindowInputTest, TheFirstFingerIsThePointerAndTouchMadeMouseEventsAreDropped) {
    const auto out = Translate(
        {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.75f),
         Mouse(SDL_MOUSEBUTTONDOWN, 270, 720, SDL_TOUCH_MOUSEID),
         Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),  // a second finger: ignored
         Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
         Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), Finger(SDL_FINGERUP, 7, 0.25f, 0.5f),
         Mouse(SDL_MOUSEBUTTONUP, 135, 480, SDL_TOUCH_MOUSEID)});
    // Finger 7's down, move and up are what remains. Finger 8 landed while 7 was held, and
    // SDL_TOUCH_MOUSEID marks mouse events that SDL made from a touch, which would otherwise
    // report the same press twice.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::PointerDown);
    // Across, 0.5 * 1080 = 540; down, 0.75 * 1920 = 1440, which is 480 from the bottom.
    EXPECT_EQ(out[0].position, Vector2(540, 480));
    EXPECT_EQ(out[1].kind, Kind::PointerMove);
    EXPECT_EQ(out[1].position, Vector2(270, 960));
    EXPECT_EQ(out[2].kind, Kind::PointerUp);
}

TEST(WindowInputTest, KeysByNameOnceWhileHeldFocusAndCloseRequests) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto windowEvent = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    const auto out = Translate({Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_SPACE, 1),
                                Key(SDL_KEYUP, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_d),
                                Key(SDL_KEYDOWN, SDLK_ESCAPE), windowEvent(SDL_WINDOWEVENT_CLOSE),
                                quit, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                                windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    // Nine events give eight: the repeated Space press is dropped, while the window's close event
    // and SDL_QUIT each come out as a Close.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0].kind, Kind::KeyDown);
    EXPECT_EQ(out[0].key, "Space");
    EXPECT_EQ(out[1].kind, Kind::KeyUp);
    EXPECT_EQ(out[2].key, "D");
    EXPECT_EQ(out[3].key, "Escape");
    EXPECT_EQ(out[4].kind, Kind::Close);
    EXPECT_EQ(out[5].kind, Kind::Close);
    EXPECT_EQ(out[6].kind, Kind::FocusLost);
    EXPECT_EQ(out[7].kind, Kind::FocusGained);
}

}  // namespace
}  // namespace hl
