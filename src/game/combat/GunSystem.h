#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

// A weapon pickup's "new" marker, shown the first time a pickup of this name is ever seen and
// hidden from then on.
class GunSystem final : public Component {
  public:
    ObjectRef<GameObject> newObject;

    void Start() override;
};

}  // namespace hl
