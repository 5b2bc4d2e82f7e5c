#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

// The pause: Escape, or the window losing the focus, stops the game behind a panel that
// resumes it or quits; Escape again resumes. While paused game time stands still
// (Time::timeScale 0), so routines, tweens, timed calls, physics and the ad countdown wait; the
// panel's own scale-in runs on real time. Quitting asks the scene to end, which saves the game
// as closing the window does.
class PauseMenu final : public Component {
  public:
    static inline ObjectRef<PauseMenu> Instance;
    static constexpr const char* kPauseKey = "Escape";
    static constexpr float kScaleInDuration = 0.5f;  // [s] of real time, as the other panels

    ObjectRef<GameObject> panelPause;  // hidden in the scene
    bool isPaused = false;             // run state

    // Whether the current scene's game is paused.
    static bool IsPaused();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Pause();
    void Resume();
    void QuitGame();

  private:
    float timeScaleBefore_ = 1;
    bool wasFocused_ = true;
};

}  // namespace hl
