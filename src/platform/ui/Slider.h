#pragma once
// A value between minValue and maxValue, set from code, from data, or by pressing and dragging
// across the element (left edge minValue, right edge maxValue). Every change calls:
//   onValueChanged         as written (each call with its own fixed argument, or none);
//   onValueChangedDynamic  with the new value in place of the written argument, for methods
//                          that take one real number.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

namespace hl {

class Image;

class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
  public:
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    EventList onValueChanged;
    EventList onValueChangedDynamic;
    ObjectRef<Image> fillImage;  // optional: its fillAmount follows normalizedValue

    // Clamped to the range (and rounded with wholeNumbers); notifies when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

  private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& data);
};

}  // namespace hl
