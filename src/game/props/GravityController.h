#pragma once
#include "platform/core/Component.h"

namespace hl {

// A marker on scene objects; it has no behaviour.
class GravityController final : public Component {};

}  // namespace hl
