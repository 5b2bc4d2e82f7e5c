/*
 * Publishes the component in Awake, so look up the edges later.
 */
#include "game/crowd/EnvironmentController.h"

namespace hl {

void EnvironmentController::Awake() {
    instance = this;
}

}  // namespace hl
