/*
 * Turns pointer events into a press callback and a temporary shrink of a transform. Pointer down
 * records the scale and shrinks it, and release or disabling undoes that; the click arrives
 * separately and goes through Press, which code can also call directly.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace hl {

Transform* Button::FeedbackTransform() const {
    if (Transform* t = feedbackTarget.get()) return t;
    return transform();
}

void Button::OnPointerDown(const PointerEventData&) {
    // A second down while pressed would record the shrunken scale as the rest scale: 1 would
    // become 0.95, then 0.9025.
    if (!interactable || pressed_) return;
    Transform* t = FeedbackTransform();
    pressed_ = true;
    // Remembered so that the release restores this same transform even if feedbackTarget is
    // reassigned while held.
    pressedTarget_ = t;
    restScale_ = t->localScale();
    heldScale_ = restScale_ * pressedScale;
    if (pressedScale != 1) t->SetLocalScale(heldScale_);
}

void Button::Unpress() {
    if (!pressed_) return;
    pressed_ = false;
    Transform* t = pressedTarget_.get();
    if (t && t->localScale() == heldScale_) t->SetLocalScale(restScale_);
    pressedTarget_ = nullptr;
}

void Button::OnPointerUp(const PointerEventData&) {
    Unpress();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

// The event system sends nothing to inactive objects, so a button hidden while held must let go
// here.
void Button::OnDisable() {
    Unpress();
}

void Button::Press() {
    if (!isActiveAndEnabled()) return;
    if (!interactable) {
        if (anyRefused) anyRefused(*this);
        return;
    }
    if (anyPressed) anyPressed(*this);
    onClick.Invoke();
}

}  // namespace hl
