#pragma once
// Frame time, written by the scene at the start of each frame and read by everyone.
#include <cstdint>

namespace hl {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    // Set by the game. 0 is a pause: scaled time, physics, timed calls, routines (but real-time
    // waits) and tweens (but unscaled ones) stand still; Update still runs, with deltaTime 0.
    static inline float timeScale = 1;
    static inline float time = 0;               // scaled seconds since the first frame
    static inline float unscaledTime = 0;
    static inline float fixedDeltaTime = 1.0f / 60.0f;
    static inline uint64_t frameCount = 0;
    // Double-precision clocks for scheduling, so long runs do not drift.
    static inline double timeD = 0;
    static inline double unscaledTimeD = 0;
    // Real seconds between the last two frames a window presented, whatever the frame time the
    // scene was stepped with; 0 where nothing is presented (headless). Set by the host.
    static inline double presentInterval = 0;

    static void Reset();
};

}  // namespace hl
