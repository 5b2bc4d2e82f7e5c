#pragma once
// The door and button movements shared by the two pit components. Positions and angles are
// local to each door's parent (the pit); a missing door or cap is skipped.
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace hl {

class PitDoors {
  public:
    static constexpr float kButtonDownY = -0.332f;  // [units] local y of a pressed button cap
    static constexpr float kButtonTime = 0.3f;      // [s]
    static constexpr float kSlideTime = 0.75f;      // [s]
    static constexpr float kFlipTime = 0.3f;        // [s]

    // Lowers a button cap to kButtonDownY, keeping its x and z.
    static void PressButton(GameObject* buttonObject);

    // The doors slide apart to z = +3 (front) and -3 (rear).
    void SlideOpen(GameObject* front, GameObject* rear);
    // The doors slide back over the pit.
    void SlideClosed(GameObject* front, GameObject* rear);
    // The doors flip down about their hinges to -90 degrees about x.
    void FlipOpen(GameObject* front, GameObject* rear);
    // The doors flip back up: front at 0, rear at 180 degrees about y.
    void FlipClosed(GameObject* front, GameObject* rear);

  private:
    // A door still moving stops where it is, so that a close never fights a late open.
    void Stop();

    TweenHandle frontTween_;
    TweenHandle rearTween_;
};

}  // namespace hl
