#pragma once
#include "platform/core/Component.h"

namespace hl {

// Sits on a camera that must render a depth texture on phones. Our renderer draws every camera
// with a depth buffer and offers no separate depth texture, so there is nothing to switch on;
// the component is kept so that scenes can say which camera needs depth.
class FixDepthForAndroid final : public Component {};

}  // namespace hl
