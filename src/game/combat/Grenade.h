#pragma once
#include "platform/core/Component.h"

namespace hl {

// Marks a grenade template; grenades behave as Bullets of type 5.
class Grenade final : public Component {};

}  // namespace hl
