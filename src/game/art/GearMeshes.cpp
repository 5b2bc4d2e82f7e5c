/*
 * Builds the meshes of worn and carried gear from simple solids and stores them by name in the
 * shared set. Each function models one item around its own origin with +z as the front, and
 * AddGearMeshes collects the results. Tinted() surfaces are the ones left open to colouring, while
 * ArtColor() details keep their colour. A builder's placement applies to the solids added after
 * it, so functions that tilt a detail set it back before adding upright ones.
 */
#include "game/art/GearMeshes.h"

#include <cmath>

namespace hl {
namespace {

// Despite the name this is the plain tint, and the darker one is the same tint at 0.72, so both
// change together when an item is coloured.
const Color kMetal = Tinted();
const Color kMetalDark = Tinted(0.72f);
const Color kRivet = ArtColor(0xE8EAEE);
const Color kStrap = ArtColor(0x4A3524);

MeshData Helmet() {
    MeshBuilder b;
    // A dome over the top of the head, brim and crest; the origin lies on the crown.
    b.Dome({0, -0.11f, 0}, {0.235f, 0.22f, 0.245f}, 3, 12, kMetal);
    b.Cylinder({0, -0.12f, 0.0f}, 0.255f, 0.035f, 12, kMetalDark);
    b.Box({0, 0.09f, -0.02f}, {0.05f, 0.06f, 0.34f}, kMetalDark);
    b.Box({0, -0.09f, 0.24f}, {0.16f, 0.03f, 0.04f}, kRivet);
    return b.Build();
}

MeshData Chest() {
    MeshBuilder b;
    // Around a member's chest, with shoulder guards.
    b.Box({0, 0.0f, 0}, {0.54f, 0.44f, 0.34f}, kMetal);
    b.Box({0, -0.02f, 0.175f}, {0.3f, 0.3f, 0.02f}, kMetalDark);
    // The shoulder guards are centred at 0.33, outside the chest's half width of 0.27, so they
    // overhang it on both sides.
    for (float x : {-0.33f, 0.33f}) b.Sphere({x, 0.17f, 0}, {0.12f, 0.08f, 0.13f}, 4, 8, kMetal);
    for (float x : {-0.2f, 0.2f}) b.Box({x, 0.17f, 0.18f}, {0.03f, 0.03f, 0.02f}, kRivet);
    return b.Build();
}

MeshData ChestPlate() {
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.5f, 0.44f, 0.08f}, kMetal);
    b.Box({0, 0.0f, 0.045f}, {0.08f, 0.36f, 0.02f}, kMetalDark);
    // The straps rest on the plate's top edge at y 0.22 and run back from it to z -0.23, as if
    // over the shoulders.
    for (float x : {-0.19f, 0.19f}) b.Box({x, 0.26f, -0.1f}, {0.07f, 0.08f, 0.26f}, kStrap);
    for (float x : {-0.18f, 0.18f})
        for (float y : {-0.16f, 0.16f}) b.Box({x, y, 0.045f}, {0.03f, 0.03f, 0.02f}, kRivet);
    return b.Build();
}

MeshData Shield() {
    MeshBuilder b;
    // A tall riot shield facing +z, its boss in the middle.
    b.Box({0, 0, 0}, {0.62f, 0.9f, 0.06f}, kMetal);
    b.Box({0, 0.43f, 0.01f}, {0.66f, 0.06f, 0.08f}, kMetalDark);
    b.Box({0, -0.43f, 0.01f}, {0.66f, 0.06f, 0.08f}, kMetalDark);
    b.Box({0.31f, 0, 0.01f}, {0.05f, 0.86f, 0.08f}, kMetalDark);
    b.Box({-0.31f, 0, 0.01f}, {0.05f, 0.86f, 0.08f}, kMetalDark);
    b.Sphere({0, 0, 0.04f}, {0.1f, 0.1f, 0.06f}, 4, 8, kRivet);
    b.Box({0, 0.22f, 0.035f}, {0.4f, 0.08f, 0.02f}, ArtColor(0x1E2A3A));  // visor slot
    return b.Build();
}

MeshData Bomb() {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, Vector3(0.2f), 6, 10, kMetal);
    b.Box({0, 0.2f, 0}, {0.1f, 0.06f, 0.1f}, kMetalDark);
    // Moves the origin to the top of the bomb and leans it backward, so the fuse and the spark are
    // placed along one tilted axis: the fuse is 0.14 long and the spark sits at 0.16.
    b.SetPlacement(Translate({0, 0.23f, 0}) * RotateDeg(-25, {1, 0, 0}));
    b.Cylinder({0, 0, 0}, 0.015f, 0.14f, 6, ArtColor(0xC9A66B));               // fuse
    b.Sphere({0, 0.16f, 0}, Vector3(0.04f), 3, 6, ArtColor(0xFFD21F), false);  // its spark
    // Back to no placement; otherwise the label and straps would be lifted and tilted with the
    // fuse.
    b.SetPlacement(Matrix4(1.0f));
    b.Box({0, 0, 0.195f}, {0.12f, 0.12f, 0.02f}, ArtColor(0xE53935));  // warning label
    for (float x : {-0.15f, 0.15f}) b.Box({x, 0.02f, 0.05f}, {0.04f, 0.3f, 0.32f}, kStrap);
    return b.Build();
}

MeshData Sword() {
    MeshBuilder b;
    // Turns +y into +z, so cylinders built upright lie along the sword. The origin falls inside
    // the grip, which runs from z -0.12 to 0.08.
    b.SetPlacement(RotateDeg(90, {1, 0, 0}));
    b.Cylinder({0, -0.12f, 0}, 0.022f, 0.2f, 6, ArtColor(0x2A2A30));  // grip
    b.Cylinder({0, 0.08f, 0}, 0.06f, 0.02f, 8, ArtColor(0xC9A227));   // guard
    b.SetPlacement(Matrix4(1.0f));
    // A slightly curved blade, edge down: the outline in (z, y), thin across x.
    b.SetPlacement(RotateDeg(-90, {0, 1, 0}));
    // The outline starts at 0.1, where the guard ends (0.08 plus its 0.02). Its points go out
    // along the lower edge to the tip at 1.0 and return along the upper one, and that order must
    // be kept when the curve is changed.
    b.Prism({{0.1f, -0.015f},
             {0.4f, -0.01f},
             {0.7f, 0.01f},
             {0.95f, 0.05f},
             {1.0f, 0.08f},
             {0.93f, 0.085f},
             {0.7f, 0.045f},
             {0.4f, 0.025f},
             {0.1f, 0.02f}},
            -0.006f, 0.006f, kMetal);
    return b.Build();
}

MeshData Cap() {
    MeshBuilder b;
    b.Dome({0, 0.06f, -0.01f}, {0.215f, 0.19f, 0.215f}, 3, 10, Tinted());
    b.Box({0, 0.07f, 0.25f}, {0.3f, 0.025f, 0.2f}, Tinted(0.8f));  // peak
    b.Box({0, 0.245f, 0}, {0.04f, 0.02f, 0.04f}, ArtColor(0xFFFFFF));
    return b.Build();
}

MeshData Headband() {
    MeshBuilder b;
    // Radius 0.212 is a little more than the 0.205 of the character's hair, so at equal scale the
    // band stays outside it.
    b.Cylinder({0, 0.06f, 0}, 0.212f, 0.07f, 12, Tinted());
    b.SetPlacement(Translate({0, 0.09f, -0.22f}) * RotateDeg(-35, {1, 0, 0}));
    b.Box({0.04f, -0.1f, 0}, {0.05f, 0.18f, 0.015f}, Tinted(0.85f));  // knot tails
    b.Box({-0.04f, -0.12f, 0}, {0.05f, 0.2f, 0.015f}, Tinted(0.85f));
    return b.Build();
}

MeshData Beanie() {
    MeshBuilder b;
    b.Dome({0, 0.06f, -0.005f}, {0.22f, 0.22f, 0.22f}, 3, 10, Tinted());
    b.Cylinder({0, 0.05f, -0.005f}, 0.222f, 0.06f, 12, Tinted(0.78f));  // turned-up rim
    // Centred at the dome's highest point, 0.06 + 0.22 = 0.28, so half of the bobble stands out.
    b.Sphere({0, 0.28f, 0}, Vector3(0.07f), 4, 8, ArtColor(0xE53935));  // bobble
    return b.Build();
}

MeshData CowboyHat() {
    MeshBuilder b;
    b.Cylinder({0, 0.1f, 0}, 0.36f, 0.025f, 14, Tinted(0.85f));  // brim
    b.Frustum({0, 0.12f, 0}, 0.19f, 0.16f, 0.16f, 12, Tinted());
    // Starts at the brim's upper face, 0.1 + 0.025, and is slightly wider than the hat's 0.19 base
    // so that it shows.
    b.Cylinder({0, 0.125f, 0}, 0.195f, 0.035f, 12, ArtColor(0x3B2A1E));  // band
    return b.Build();
}

MeshData Mohawk() {
    MeshBuilder b;
    for (int i = 0; i < 5; ++i) {
        // Five spikes go from z 0.14 at the front to -0.14 at the back. Each leans 10 degrees
        // further back than the last, up to 40, and heights alternate between 0.2 and 0.25.
        const float z = 0.14f - 0.07f * static_cast<float>(i);
        const float h = 0.2f + 0.05f * static_cast<float>(i % 2);
        b.SetPlacement(Translate({0, 0.17f, z}) *
                       RotateDeg(-10.0f * static_cast<float>(i), {1, 0, 0}));
        b.Frustum({0, 0, 0}, 0.055f, 0.0f, h, 4, Tinted());
    }
    // Clears the last spike's tilt before the earring, which is given in the head's own axes.
    b.SetPlacement(Matrix4(1.0f));
    b.Box({-0.205f, 0.02f, 0.02f}, {0.02f, 0.05f, 0.05f}, ArtColor(0xFFD54F));  // earring
    return b.Build();
}

MeshData Crown() {
    MeshBuilder b;
    b.Cylinder({0, 0.15f, 0}, 0.17f, 0.08f, 10, Tinted());
    for (int i = 0; i < 5; ++i) {
        // Steps of 72 degrees; i = 0 gives sine 0 and cosine 1, so the first point stands at the
        // front, above the jewel. The points start at y 0.23, the top of the ring.
        const float a = 2 * math::kPi * static_cast<float>(i) / 5;
        const Vector3 p(0.15f * std::sin(a), 0.23f, 0.15f * std::cos(a));
        b.Frustum(p, 0.04f, 0.0f, 0.08f, 4, Tinted());
        b.Sphere(p + Vector3(0, 0.09f, 0), Vector3(0.018f), 3, 6, ArtColor(0xE53935));
    }
    b.Box({0, 0.19f, 0.17f}, {0.05f, 0.05f, 0.02f}, ArtColor(0x2E7DF6));  // jewel
    return b.Build();
}

}  // namespace

// The keys are the names by which the meshes are looked up, so renaming one means changing its
// users too. Assigning to a name already in the set replaces that mesh.
void AddGearMeshes(MeshSet& set) {
    set["Helmet"] = Helmet();
    set["Chest"] = Chest();
    set["ChestPlate"] = ChestPlate();
    set["Shield"] = Shield();
    set["Bomb"] = Bomb();
    set["Sword"] = Sword();
    set["Cap"] = Cap();
    set["Headband"] = Headband();
    set["Beanie"] = Beanie();
    set["CowboyHat"] = CowboyHat();
    set["Mohawk"] = Mohawk();
    set["Crown"] = Crown();
}

}  // namespace hl
