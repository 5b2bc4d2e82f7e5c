#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

// The frame-rate display: an exponentially smoothed frame time shown as
// "12.3 ms (81 fps)" in a strip along the top-left of the screen, 2 % of the screen's height.
// Sits on a UI element (RectTransform + Text) under a Canvas; it lays that element out in screen
// pixels each frame, so the label is the same on every screen.
class FPSDisplay final : public Component {
  public:
    static constexpr int kTargetFrameRate = 300;
    static constexpr float kSmoothing = 0.1f;
    static inline const Color kTextColor{0, 0, 0.5f, 1};

    float deltaTime = 0;  // [s] smoothed unscaled frame time

    void Awake() override;
    void Update() override;

    // "{ms:0.0} ms ({fps:0.} fps)"; a zero frame time shows 0 fps.
    static std::string FormatLabel(float smoothedDeltaTime);
    // Label height and font size in pixels: screenHeight * 2 / 100, in integers.
    static int LabelHeight(int screenHeight);

  private:
    void Layout();
};

}  // namespace hl
