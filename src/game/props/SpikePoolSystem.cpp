/*
 * Runs a sliding pit: OpenPool presses the button and parts the doors, and the fall that brings
 * currentDropCount to maxDropCount shuts them.
 */
#include "game/props/SpikePoolSystem.h"

namespace hl {

void SpikePoolSystem::OpenPool() {
    if (isOpened) return;
    isOpened = true;
    PitDoors::PressButton(buttonObject.get());
    doors_.SlideOpen(frontDoor.get(), rearDoor.get());
}

void SpikePoolSystem::ClosePool() {
    isOpened = false;
    doors_.SlideClosed(frontDoor.get(), rearDoor.get());
}

void SpikePoolSystem::DropEnemy() {
    currentDropCount += 1;
    if (currentDropCount >= maxDropCount) ClosePool();
}

}  // namespace hl
