#pragma once
#include <string>

#include "platform/core/Component.h"

namespace hl {

// Counts trigger enters on its object and remembers who came last.
class TriggerCounter final : public Component {
  public:
    int enters = 0;
    std::string lastName;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hl
