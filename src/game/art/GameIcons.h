#pragma once
// The game's pictures, drawn from shapes: "coin" (or "coin_circle"), "video" (a camera),
// "video_triangle" (or "play"), "padlock", "hand" (pointing up, for touch hints),
// "weapon_0".."weapon_9" (pistol, shotgun, launcher, uzi, lava gun, grenade, shuriken, flamer,
// kunai, sniper; "weapon3" works too), "character_0".."character_5" (a member with the set's
// headgear). A "_silhouette" suffix draws the picture in one flat colour. Each fits the largest
// centred square of its rectangle and takes the image's colour as its main colour.
#include "platform/render/ui/UiIcons.h"

namespace hl {

bool IsGameIcon(std::string_view name);
void PaintGameIcon(std::string_view name, const glm::mat3& toScreen, const ScreenRect& rect,
                   const Color& tint, UiDrawList& out);

}  // namespace hl
