#pragma once
#include "platform/core/Component.h"

namespace hl {

// A number that event lists can raise: the target of demo buttons.
class Counter final : public Component {
  public:
    int count = 0;

    void Increment() { ++count; }
    void Add(int amount) { count += amount; }
};

}  // namespace hl
