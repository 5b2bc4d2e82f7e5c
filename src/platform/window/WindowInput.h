#pragma once
// Turns SDL's events into WindowEvents. Mouse and touch make one pointer: the left button, or
// the first finger down until it lifts (other fingers are ignored while it is down, and the
// mouse events SDL makes up from touches are dropped so that a tap is not seen twice). Window
// coordinates become drawable pixels with y up, so a high-density display hit-tests right.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/window/WindowEvent.h"

union SDL_Event;

namespace hl {

class WindowInput {
  public:
    // windowSize: in SDL's window coordinates; drawableSize: in pixels. Appends what `e` means.
    void Translate(const SDL_Event& e, Vector2 windowSize, Vector2 drawableSize,
                   std::vector<WindowEvent>& out);
    bool pointerHeld() const { return mouseHeld_ || fingerHeld_; }

  private:
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    int64_t finger_ = 0;
};

}  // namespace hl
