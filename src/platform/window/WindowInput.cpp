/*
 * Translates one SDL event at a time into zero or more WindowEvents appended to the caller's list.
 * Mouse and finger share a single pointer: whichever goes down first owns it, and the two held
 * flags keep the other out until it is released. Thus each PointerUp follows a PointerDown from
 * the same source. Positions pass through one of two helpers, because SDL reports mouse and touch
 * in different units.
 */
#include "platform/window/WindowInput.h"

#include <SDL.h>

namespace hl {

namespace {

// Scales by drawable over window and flips y. With a 540x960 window and a 1080x1920 drawable, the
// point (100, 200) becomes (200, 1520). A zero window size gives a scale of 1 instead of a
// division by zero.
Vector2 FromWindow(float x, float y, Vector2 window, Vector2 drawable) {
    const float sx = window.x > 0 ? drawable.x / window.x : 1;
    const float sy = window.y > 0 ? drawable.y / window.y : 1;
    return {x * sx, (window.y - y) * sy};
}

// SDL gives touches as fractions of the window from its top left, so only the drawable size is
// needed: (0.25, 0.25) on 1080x1920 becomes (270, 1440).
Vector2 FromTouch(float x, float y, Vector2 drawable) {
    return {x * drawable.x, (1 - y) * drawable.y};
}

}  // namespace

void WindowInput::Translate(const SDL_Event& e, Vector2 window, Vector2 drawable,
                            std::vector<WindowEvent>& out) {
    using Kind = WindowEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({Kind::Close, {0, 0}, {}});
            break;
        case SDL_WINDOWEVENT:
            // SDL also sends SDL_QUIT when the last window closes, so one closing can append two
            // Close events.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({Kind::Close, {0, 0}, {}});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                out.push_back({Kind::FocusLost, {0, 0}, {}});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                out.push_back({Kind::FocusGained, {0, 0}, {}});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                fingerHeld_ || mouseHeld_)
                break;
            mouseHeld_ = true;
            out.push_back({Kind::PointerDown,
                           FromWindow(static_cast<float>(e.button.x),
                                      static_cast<float>(e.button.y), window, drawable),
                           {}});
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the button is held, so hovering produces no events.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            out.push_back({Kind::PointerMove,
                           FromWindow(static_cast<float>(e.motion.x),
                                      static_cast<float>(e.motion.y), window, drawable),
                           {}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseHeld_)
                break;
            mouseHeld_ = false;
            out.push_back({Kind::PointerUp,
                           FromWindow(static_cast<float>(e.button.x),
                                      static_cast<float>(e.button.y), window, drawable),
                           {}});
            break;
        case SDL_FINGERDOWN:
            if (fingerHeld_ || mouseHeld_) break;
            fingerHeld_ = true;
            // Later motion and lift events are matched against this id, which is how a second
            // finger is ignored.
            finger_ = e.tfinger.fingerId;
            out.push_back({Kind::PointerDown, FromTouch(e.tfinger.x, e.tfinger.y, drawable), {}});
            break;
        case SDL_FINGERMOTION:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
            out.push_back({Kind::PointerMove, FromTouch(e.tfinger.x, e.tfinger.y, drawable), {}});
            break;
        case SDL_FINGERUP:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
            // finger_ keeps its old id after the lift, so it means something only while
            // fingerHeld_ is true.
            fingerHeld_ = false;
            out.push_back({Kind::PointerUp, FromTouch(e.tfinger.x, e.tfinger.y, drawable), {}});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.type == SDL_KEYDOWN && e.key.repeat) break;  // held keys are GetKey's business
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL returns an empty name for a key it cannot name; such a key is dropped.
            if (!name || !*name) break;
            out.push_back({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, {0, 0}, name});
            break;
        }
        default:
            break;
    }
}

}  // namespace hl
