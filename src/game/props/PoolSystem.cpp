/*
 * Opens and closes a pit in the manner poolType selects, and counts falls until currentDropCount
 * reaches maxDropCount.
 */
#include "game/props/PoolSystem.h"

namespace hl {

void PoolSystem::OpenPool() {
    if (isOpened) return;
    isOpened = true;
    PitDoors::PressButton(buttonObject.get());
    if (poolType == PoolType::SpikePool)
        doors_.FlipOpen(frontDoor.get(), rearDoor.get());
    else
        doors_.SlideOpen(frontDoor.get(), rearDoor.get());
}

void PoolSystem::ClosePool() {
    // The count is kept: with maxDropCount 5, a pit opened again closes at its next fall, the
    // sixth.
    isOpened = false;
    if (poolType == PoolType::SpikePool)
        doors_.FlipClosed(frontDoor.get(), rearDoor.get());
    else
        doors_.SlideClosed(frontDoor.get(), rearDoor.get());
}

void PoolSystem::DropEnemy() {
    currentDropCount += 1;
    if (currentDropCount >= maxDropCount) ClosePool();
}

}  // namespace hl
