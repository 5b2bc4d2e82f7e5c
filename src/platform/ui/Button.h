#pragma once
// A pressable element: a click (down and up over it without dragging) calls onClick once.
// While held, the feedback target (its own transform when unset) shrinks to pressedScale; the
// release puts the scale back unless something else (a tween) changed it meanwhile.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace hl {

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    bool interactable = true;
    EventList onClick;
    ObjectRef<Transform> feedbackTarget;
    float pressedScale = 0.95f;  // 1 turns the feedback off

    // For every button at once, so that a game gives them all one click sound and one answer
    // to a refused press: anyPressed just before a press reaches onClick (which may unload the
    // button), anyRefused for a press on a shown button that is not interactable.
    static inline std::function<void(Button&)> anyPressed;
    static inline std::function<void(Button&)> anyRefused;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

    // Calls onClick as a click would, if the button is usable; a button that is shown but not
    // interactable refuses the press instead (anyRefused).
    void Press();
    bool isPressed() const { return pressed_; }

  private:
    Transform* FeedbackTransform() const;
    void Unpress();

    bool pressed_ = false;
    ObjectRef<Transform> pressedTarget_;
    Vector3 restScale_{1, 1, 1};
    Vector3 heldScale_{1, 1, 1};
};

}  // namespace hl
