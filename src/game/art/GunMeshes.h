#pragma once
// The ten guns a member carries and the rounds they fire. A gun's origin is where the hand
// holds it, its barrel runs along +z; the body of each gun shows the material colour (dark in
// the hands, gold on a pickup) and its own coloured details tell it apart.
#include "platform/render/art/MeshBuilder.h"

namespace hl {

// "Pistol", "Shotgun", "Launcher", "Uzi", "LavaGun", "Grenade", "Shuriken", "Flamer", "Kunai",
// "Sniper", and the rounds "Bullet", "Rocket", "Fireball", "GrenadeShell", "ShurikenShell",
// "KunaiShell" (the shells are shaped for a round's usual scale of 0.12 x 0.12 x 0.3, the
// grenade's of 0.25).
void AddGunMeshes(MeshSet& set);

}  // namespace hl
