#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers the UI components (RectTransform, Canvas, Image, Text, Button, Slider, the
// animation player and its clip parts), their enumerations, fields and methods.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace hl
