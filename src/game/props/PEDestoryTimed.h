#pragma once
#include "platform/core/Component.h"

namespace hl {

// A marker on effect objects; it has no behaviour.
class PEDestoryTimed final : public Component {};

}  // namespace hl
