#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class TypeRegistry;

// Pops a panel's elements in one after another the first time the panel is shown: each grows
// from nothing in 0.4 s, the next starting 0.125 s (real time) after the one before.
class SuccessPanelAnimations final : public Component {
  public:
    std::vector<ObjectRef<Transform>> transformsToAnimate;  // in order of appearance

    static constexpr float kWaitTime = 0.125f;    // [s] real time between two elements
    static constexpr float kGrowDuration = 0.4f;  // [s]

    void Start() override;
    void OnEnable() override;

  private:
    friend void RegisterMetaTypes(TypeRegistry& registry);  // scenarios start the routine

    Routine TextAnimRoutine(float waitTime);

    RoutineHandle textAnimCor;
    // Elements before this index have started growing; the rest wait at zero size.
    size_t nextIndex = 0;
    bool isStarted = false;
};

}  // namespace hl
