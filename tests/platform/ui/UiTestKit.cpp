/*
 * Counts a call and notes the frame it came in.
 */
#include "UiTestKit.h"

#include "platform/core/Time.h"

namespace hl::uitest {

void Counter::Hit() {
    ++hits;
    frames.push_back(static_cast<int>(Time::frameCount));
}

}  // namespace hl::uitest
