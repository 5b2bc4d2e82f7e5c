#pragma once
// Track furniture, set-pieces and traps. Each stands on y = 0 at its origin and faces +z (the
// way the crowd runs) unless said otherwise; the parts that show the material colour are noted.
//   "Gate"     panel 1 wide (x, scaled to the gate's width), 3 tall, frame and panel tinted
//   "Pickup"   a glowing plinth 1.2 across under a floating gun, tinted
//   "Bridge"   an overpass across the track: 14 wide (x), 3 deep, its deck's top 4 high;
//              stone piers, wooden deck, tinted railings
//   "Truck"    6 long, 2.4 wide, 3 tall, the cab at +z, the open bed's floor 1.2 high; body tinted
//   "Ball"     a studded metal ball 1 across, centred on its origin, tinted
//   "Pit"      a hole 1 x 1 (x, z; scale it) whose floor is tinted: dark for a pit, orange for
//              lava; stone rim, its top 0.04 high
//   "FireWall" a row of flames 1 wide (x, scaled), 2.5 tall over a burner pipe; flames tinted
//   "Spikes"   a 1 x 1 plate of 3 x 3 spikes 0.5 tall; spikes tinted
//   "Button"   a round floor button 1 across, 0.2 tall; its cap tinted
//   "FinishLine" a chequered strip 1 wide (x, scaled to the finish's width) and 1 deep under
//              an arch 4.6 tall; the light checks and the posts tinted
#include "platform/render/art/MeshBuilder.h"

namespace hl {

void AddPropMeshes(MeshSet& set);

}  // namespace hl
