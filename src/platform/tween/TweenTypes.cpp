/*
 * Gives the tween enumerations text names in the type registry. Each entry pairs a string with the
 * enumerator of the same spelling, and the type itself is registered under its own name.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/core/Reflect.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace hl {

void RegisterTweenTypes(TypeRegistry& registry) {
    // The strings are separate from the C++ identifiers: renaming an enumerator does not change
    // the text that data uses, while editing a string breaks data that still holds the old one. An
    // ease added to the enumeration needs its own pair here to be reachable by name.
    registry.Enum<Ease>("Ease",
                        {{"Linear", Ease::Linear},          {"InQuad", Ease::InQuad},
                         {"OutQuad", Ease::OutQuad},        {"InOutQuad", Ease::InOutQuad},
                         {"InCubic", Ease::InCubic},        {"OutCubic", Ease::OutCubic},
                         {"InOutCubic", Ease::InOutCubic},  {"InQuart", Ease::InQuart},
                         {"OutQuart", Ease::OutQuart},      {"InOutQuart", Ease::InOutQuart},
                         {"InQuint", Ease::InQuint},        {"OutQuint", Ease::OutQuint},
                         {"InOutQuint", Ease::InOutQuint},  {"InSine", Ease::InSine},
                         {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                         {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                         {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                         {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                         {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                         {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                         {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                         {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                         {"InOutBounce", Ease::InOutBounce}});
    // The same rule holds here: the text is what data refers to.
    registry.Enum<RotateMode>("RotateMode",
                              {{"Fast", RotateMode::Fast}, {"Literal", RotateMode::Literal}});
}

}  // namespace hl
