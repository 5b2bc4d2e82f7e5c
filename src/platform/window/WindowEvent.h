#pragma once
// What the window tells the game, stripped of SDL: one pointer (the left mouse button or the
// first finger), keys by name ("Space", "A", "Left", "Escape"), the keyboard focus going to
// another window and coming back, and the request to close.
#include <string>

#include "platform/core/Math.h"

namespace hl {

struct WindowEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained,
        Close
    };
    Kind kind = Kind::Close;
    Vector2 position{0, 0};  // pointer events: drawable pixels, origin bottom-left, y up
    std::string key;         // key events
};

}  // namespace hl
