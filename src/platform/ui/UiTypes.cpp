/*
 * Gives the UI components their run-time names, so that code holding only a string can reach a
 * type, field, method or enumerator. One function fills the registry passed in and keeps no state
 * of its own. It first pairs enumerator names with their values, then opens an entry per type and
 * chains that type's fields and methods onto it as member pointers. The strings stand apart from
 * the C++ identifiers: renaming a member leaves its registered name as it was.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/Reflect.h"
#include "platform/ui/ActiveToggle.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/AnimationEvent.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/AnimationTrack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hl {

// A member becomes reachable by name only through a line here. Adding one to a class compiles
// without it, and the registry simply does not learn of it; Slider::normalizedValue, for one, is
// left to C++ callers.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Enum<ImageType>("ImageType",
                             {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}});
    // Pairs each of the nine enumerators in Text.h with its name. The table is written by hand, so
    // a tenth enumerator would have no name until it is added here too.
    registry.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});
    registry.Enum<AnimatedProperty>("AnimatedProperty",
                                    {{"LocalPosition", AnimatedProperty::LocalPosition},
                                     {"LocalEulerAngles", AnimatedProperty::LocalEulerAngles},
                                     {"LocalScale", AnimatedProperty::LocalScale},
                                     {"AnchoredPosition", AnimatedProperty::AnchoredPosition}});

    registry.Type<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    // sortingOrder decides which canvas lies on top: ForEachUiElement visits lower orders first
    // and HitTest keeps the last match, so with orders 0 and 5 an overlapping element on 5 takes
    // the pointer.
    registry.Type<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    registry.Type<Image>("Image")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount);
    // color and raycastTarget are inherited through Graphic, which has no entry of its own here,
    // so Text and Image each list them. raycastTarget is the switch HitTest reads before it looks
    // at an element's rectangle.
    registry.Type<Text>("Text")
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font);
    registry.Type<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("feedbackTarget", &Button::feedbackTarget)
        .Field("pressedScale", &Button::pressedScale)
        .Method("Press", &Button::Press);
    // The value entry points straight at the data member, so a write through it does not clamp,
    // round or notify. SetValue, registered beside it, is the path that does.
    registry.Type<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("onValueChangedDynamic", &Slider::onValueChangedDynamic)
        .Field("fillImage", &Slider::fillImage)
        .Method("SetValue", &Slider::SetValue);
    registry.Type<ActiveToggle>("ActiveToggle")
        .Field("target", &ActiveToggle::target)
        .Method("Toggle", &ActiveToggle::Toggle);
    // isPlaying and time are registered as plain state next to Play and Stop; writing either
    // through its member pointer runs neither method.
    registry.Type<AnimationPlayer>("AnimationPlayer")
        .Field("playOnStart", &AnimationPlayer::playOnStart)
        .Field("speed", &AnimationPlayer::speed)
        .Field("clip", &AnimationPlayer::clip)
        .Field("time", &AnimationPlayer::time)
        .Field("isPlaying", &AnimationPlayer::isPlaying)
        .Method("Play", &AnimationPlayer::Play)
        .Method("Stop", &AnimationPlayer::Stop);
    // Only the clip's own settings are listed. Tracks and events are separate types below rather
    // than fields of the clip.
    registry.Type<AnimationClip>("AnimationClip")
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop);
    registry.Type<AnimationTrack>("AnimationTrack")
        .Field("target", &AnimationTrack::target)
        .Field("property", &AnimationTrack::property)
        .Field("keys", &AnimationTrack::keys);
    registry.Type<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("calls", &AnimationEvent::calls);
}

}  // namespace hl
