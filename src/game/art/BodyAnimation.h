#pragma once
// Procedural animation of the two bodies, "Character" and "Zombie", posed part by part from the
// animator's state: "isRun", "isIdle", "isDie", "isThrow", "isShuriken", "isIdleFire", "isFall",
// "isSwordDash", "isSuicide", "isShield" (unknown or empty reads as "isIdle"). Loops where the
// motion loops, holds the last pose where it ends (a death stays down). A thing carried or worn
// moves with the right hand near the grip where a gun or sword is held, with the head above the
// neck, and with the torso elsewhere.

namespace hl {

// Registers both bodies' posers with the renderer (platform/render/art/BodyPose.h).
void RegisterBodyAnimation();

}  // namespace hl
