/*
 * Presses the button cap and starts a coroutine that fires the guns in timed volleys; isEnabled,
 * set first, keeps a repeated call from starting a second one.
 */
#include "game/props/FirewallSystem.h"

#include "game/props/FireWall.h"
#include "game/props/PitDoors.h"

namespace hl {

void FirewallSystem::EnableSystem() {
    if (isEnabled) return;
    isEnabled = true;
    PitDoors::PressButton(buttonObject.get());
    fireSystemCor = StartRoutine(FireSystem());
}

Routine FirewallSystem::FireSystem() {
    for (int volley = 0; volley < kVolleys; ++volley) {
        FireWall::FireAll(*gameObject());
        co_await Wait(kVolleyInterval);
    }
}

}  // namespace hl
