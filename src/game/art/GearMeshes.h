#pragma once
// What bodies wear and carry, each showing its material colour with fixed details:
// armour ("Helmet" and "Chest" sit with their origin where the data places them on a member,
// "ChestPlate" and "Shield" face +z), the zombies' "Bomb" and "Sword" (the grip at the origin,
// the blade along +z), and the headgear that tells the character sets apart ("Cap",
// "Headband", "Beanie", "CowboyHat", "Mohawk", "Crown"), whose origin is the head's centre,
// 1.64 above a member's feet.
#include "platform/render/art/MeshBuilder.h"

namespace hl {

void AddGearMeshes(MeshSet& set);

}  // namespace hl
