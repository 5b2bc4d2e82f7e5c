#pragma once
// The scene's UI input: a queue of pointer and key events, fed by the host (window or
// scenario) at any time and processed at the start of the next frame (Phase::Input), in order.
//
// One pointer. At a press the element under it is hit-tested (UiHitTest.h) and, going up from
// that element, the first object with a handler of each kind is chosen for the whole press:
// down is sent at once; a drag begins once the pointer is dragThreshold away from where it went
// down, with begin-drag then a drag for that move, and a drag for every later move; at release
// up is sent, then a click when no drag began and the click handler under the pointer is
// still the one pressed, then end-drag. Deltas are per event, in screen pixels.
//
// Keys by name as the window gives them ("Space", "A", "Left"; any case): GetKeyDown and
// GetKeyUp hold for the rest of the frame that processed the event, GetKey while held.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerEvents.h"

namespace hl {

class EventSystem final : public SceneSystem {
  public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    // [px] how far a pressed pointer moves before a drag begins, on the reference screen;
    // scaled by the screen's width against the reference width.
    float dragThreshold = 10;
    // [px] dragThreshold on this screen.
    float ThresholdPixels() const;

    // The screen in pixels: the reference 1080x1920 until a window sets its size.
    Vector2 screenSize() const { return screen_; }
    void SetScreenSize(const Vector2& size);
    // The screen of a scene's event system, or the reference screen when it has none.
    static Vector2 ScreenSizeOf(const Scene* scene);

    // Input, queued for the next Phase::Input. Positions in pixels, origin bottom-left, y up.
    void PointerDown(const Vector2& position);
    void PointerMove(const Vector2& position);
    void PointerUp(const Vector2& position);
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);

    // Where the pointer is and whether it is held once every queued event is processed: what
    // a driver that feeds events sees as the state it asked for.
    bool queuedPointerHeld() const { return queuedHeld_; }
    Vector2 queuedPointerPosition() const { return queuedPosition_; }

    // Processed state, as the game sees it during the frame.
    Vector2 pointerPosition() const { return position_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentDown() const { return wentDown_; }  // this frame
    bool pointerWentUp() const { return wentUp_; }      // this frame
    bool isDragging() const { return dragging_; }
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    void Run(Phase phase, Scene& scene) override;
    void Clear(Scene& scene) override;

  private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        Vector2 position{0, 0};
        std::string key;
    };

    void Process(const Event& e);
    void Down(const Vector2& p);
    void Move(const Vector2& p);
    void Up(const Vector2& p);
    PointerEventData Data() const;

    Scene* scene_ = nullptr;  // while processing
    Vector2 screen_{kReferenceWidth, kReferenceHeight};
    std::vector<Event> queue_;
    bool queuedHeld_ = false;
    Vector2 queuedPosition_{0, 0};

    Vector2 position_{0, 0};
    Vector2 delta_{0, 0};
    Vector2 pressPosition_{0, 0};
    bool held_ = false;
    bool dragging_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    ObjectRef<GameObject> pressed_;   // the element hit at the press
    ObjectRef<GameObject> upTarget_;  // first objects with each handler, from pressed_ up
    ObjectRef<GameObject> clickTarget_;
    ObjectRef<GameObject> dragTarget_;

    std::vector<std::string> keysHeld_, keysDown_, keysUp_;  // lower case
};

}  // namespace hl
