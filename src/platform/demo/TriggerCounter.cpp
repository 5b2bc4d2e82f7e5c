/*
 * Counts an object again each time it enters, and keeps a copy of its name.
 */
#include "platform/demo/TriggerCounter.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hl {

void TriggerCounter::OnTriggerEnter(Collider& other) {
    ++enters;
    lastName = other.gameObject()->name;
}

}  // namespace hl
