/*
 * Keeps a number within a range, shows it as an image's fill and reports changes. Pointer presses
 * and drags become a fraction of the element's width, then a value, and pass through the same
 * setter as calls from code.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hl {

float Slider::Constrain(float v) const {
    // The bounds may be given in either order; a value that is not finite becomes the lower one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return math::Clamp((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::Set(float v, bool notify) {
    v = Constrain(v);
    const bool changed = v != value;
    // Stored before the callbacks run, so they read the new value, and setting the same value
    // again from inside one ends without another round.
    value = v;
    if (Image* fill = fillImage.get()) fill->fillAmount = normalizedValue();
    if (!changed || !notify) return;
    onValueChanged.Invoke();
    Arg arg;
    // Read after onValueChanged has run, so a value set by those handlers is the one passed on.
    arg.f = value;
    // Copy: a call may change the list that holds it.
    const std::vector<EventCall> dynamic = onValueChangedDynamic.calls;
    for (const EventCall& call : dynamic) call.InvokeWith(arg, FieldKind::Real);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Awake() {
    // A value written in data outside the range is brought in quietly.
    value = Constrain(value);
    if (Image* fill = fillImage.get()) fill->fillAmount = normalizedValue();
}

void Slider::FromPointer(const PointerEventData& data) {
    if (!interactable) return;
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const ScreenRect r = rt->screenRect();
    if (r.size.x <= 0) return;
    // With the left edge at 100 and a width of 400, a pointer at 200 gives 0.25, which is 2 on a
    // range of 0 to 8. Dragging past an edge holds that end.
    const float t = math::Clamp((data.position.x - r.min.x) / r.size.x, 0, 1);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    FromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    FromPointer(data);
}

}  // namespace hl
