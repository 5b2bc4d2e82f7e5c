#include "game/GameTypes.h"

namespace hl {

void RegisterGameTypes(TypeRegistry&) {
    // The subsystems add their registration functions here as they arrive.
}

}  // namespace hl
