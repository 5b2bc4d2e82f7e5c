/*
 * Hooks the game's art into the engine by handing over functions: four mesh sources, the body
 * posers, and the icon test paired with its painter.
 */
#include "game/art/GameArt.h"

#include "game/art/BodyAnimation.h"
#include "game/art/BodyRig.h"
#include "game/art/GameIcons.h"
#include "game/art/GearMeshes.h"
#include "game/art/GunMeshes.h"
#include "game/art/PropMeshes.h"
#include "platform/render/art/MeshLibrary.h"

namespace hl {

void RegisterGameArt() {
    MeshLibrary::Register(AddBodyMeshes);
    MeshLibrary::Register(AddGunMeshes);
    MeshLibrary::Register(AddGearMeshes);
    MeshLibrary::Register(AddPropMeshes);
    RegisterBodyAnimation();
    RegisterIcons({IsGameIcon, PaintGameIcon});
}

}  // namespace hl
