#pragma once
// Device settings the game asks for, and the device's state. Headless they are recorded only;
// the window host honours the frame rate and screen sleep, and reports the focus.
#include <functional>

namespace hl {

struct Application {
    static inline int targetFrameRate = -1;  // -1: the platform's default
    static inline bool neverSleep = false;   // keep the screen on while playing
    static inline int releasedAssetsCount = 0;
    // Whether the game has the player's attention: the window host clears it while another
    // window has the focus; headless it stays true.
    static inline bool isFocused = true;
    // Called by the host when the device runs short of memory.
    static inline std::function<void()> lowMemory;

    // Lets go of assets nothing refers to; counted so tests can see the request.
    static void UnloadUnusedAssets() { ++releasedAssetsCount; }
    static void NotifyLowMemory() {
        if (lowMemory) lowMemory();
    }
};

}  // namespace hl
