#include "game/props/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hl {

void FPSDisplay::Awake() {
    Application::targetFrameRate = kTargetFrameRate;
}

void FPSDisplay::Update() {
    // Real time between presents where a window shows the frames: an unpaced run steps the game
    // by a fixed 1/60 s whatever a frame really costs. Unscaled otherwise, so a slowed or
    // paused game still shows its frame rate.
    const float frame = Time::presentInterval > 0 ? static_cast<float>(Time::presentInterval)
                                                  : Time::unscaledDeltaTime;
    deltaTime += (frame - deltaTime) * kSmoothing;
    Layout();
}

std::string FPSDisplay::FormatLabel(float smoothedDeltaTime) {
    const double ms = smoothedDeltaTime * 1000.0;
    const double fps = smoothedDeltaTime > 0 ? 1.0 / smoothedDeltaTime : 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", ms, fps);
    return buffer;
}

int FPSDisplay::LabelHeight(int screenHeight) {
    return screenHeight * 2 / 100;
}

void FPSDisplay::Layout() {
    auto* text = GetComponent<Text>();
    if (!text) return;
    const Vector2 screen = EventSystem::ScreenSizeOf(gameObject()->scene());
    const int height = LabelHeight(static_cast<int>(screen.y));
    // Layout units of the canvas above, so the strip comes out at `height` screen pixels.
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    const float units = static_cast<float>(height) / scale;
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->anchorMin = Vector2(0, 1);
        rect->anchorMax = Vector2(1, 1);
        rect->pivot = Vector2(0, 1);
        rect->anchoredPosition = Vector2(0, 0);
        rect->sizeDelta = Vector2(0, units);
    }
    text->text = FormatLabel(deltaTime);
    text->fontSize = static_cast<int>(std::lround(units));
    text->alignment = TextAnchor::UpperLeft;
    text->color = kTextColor;
    // A read-out, never a touch target over the top of the screen.
    text->raycastTarget = false;
}

}  // namespace hl
