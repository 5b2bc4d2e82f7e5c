#pragma once
// What the game asks of the player's input, from the current scene's event system (all false,
// position 0 when it has none). Valid from the frame's input phase on.
#include <string_view>

#include "platform/core/Math.h"

namespace hl {

struct Input {
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // The one pointer as mouse button 0 or a single touch. Pixels, origin bottom-left, y up.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
};

}  // namespace hl
