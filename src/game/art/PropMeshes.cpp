/*
 * Builds the track's props and traps from simple solids and stores them by name in a MeshSet.
 * Parts coloured with Tinted follow the material of the object that shows them, and those with
 * ArtColor keep their own colour. Several models are made one unit wide and stretched by their
 * object, so their parts are laid out as fractions of that width. Where a part needs turning, the
 * builder's placement is set before it is added and stays in force until it is replaced.
 */
#include "game/art/PropMeshes.h"

#include <cmath>

namespace hl {
namespace {

const Color kStone = ArtColor(0x9A9088);
const Color kStoneDark = ArtColor(0x6F675F);
const Color kWood = ArtColor(0xA0673A);
const Color kWoodDark = ArtColor(0x7A4A27);
const Color kTyre = ArtColor(0x222226);
const Color kHub = ArtColor(0xB8BEC8);
const Color kGlass = ArtColor(0x7FC8F0);
const Color kSteel = ArtColor(0x8C939E);

MeshData Gate() {
    MeshBuilder b;
    b.Box({0, 1.5f, 0}, {0.96f, 2.84f, 0.05f}, Tinted());           // the coloured panel
    // The panel spans y from 0.08 to 2.92 and so fits exactly between the two bars. The frame is
    // 0.14 deep against the panel's 0.05, which makes it stand out on both faces.
    b.Box({-0.49f, 1.5f, 0}, {0.03f, 3.0f, 0.14f}, Tinted(1.15f));  // frame, lighter
    b.Box({0.49f, 1.5f, 0}, {0.03f, 3.0f, 0.14f}, Tinted(1.15f));
    b.Box({0, 2.96f, 0}, {1.0f, 0.08f, 0.14f}, Tinted(1.15f));
    b.Box({0, 0.04f, 0}, {1.0f, 0.08f, 0.14f}, Tinted(1.15f));
    return b.Build();
}

MeshData Pickup() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, 0.6f, 0.06f, 16, Tinted(0.8f), true);
    b.Cylinder({0, 0.06f, 0}, 0.48f, 0.03f, 16, Tinted(), true);
    // Each layer starts at the height where the one below ends: 0.06, then 0.09.
    b.Frustum({0, 0.09f, 0}, 0.3f, 0.0f, 0.06f, 16, ArtColor(0xFFFFFF), true);  // a glint
    return b.Build();
}

MeshData Bridge() {
    MeshBuilder b;
    // The feet of the piers, 1.3 wide, leave 2 * (6.5 - 0.65) = 11.7 clear between them for the
    // track.
    for (float x : {-6.5f, 6.5f}) {
        b.Box({x, 1.9f, 0}, {1.0f, 3.8f, 2.6f}, kStone);
        b.Box({x, 0.2f, 0}, {1.3f, 0.4f, 2.9f}, kStoneDark);
        b.Box({x, 3.75f, 0}, {1.2f, 0.2f, 2.8f}, kStoneDark);
    }
    b.Box({0, 3.85f, 0}, {14.0f, 0.3f, 3.0f}, kWoodDark);  // deck
    for (int i = 0; i < 14; ++i) {
        const float x = -6.5f + static_cast<float>(i);
        b.Box({x, 4.0f - 0.02f, 0}, {0.9f, 0.04f, 2.9f}, i % 2 ? kWood : kWoodDark);  // planks
    }
    for (float z : {-1.4f, 1.4f}) {
        b.Box({0, 4.9f, z}, {14.0f, 0.12f, 0.12f}, Tinted());  // rails
        b.Box({0, 4.45f, z}, {14.0f, 0.08f, 0.08f}, Tinted(0.8f));
        // Runs to 7 inclusive, because 8 posts 2 apart are needed to close the railing at both
        // ends, x = -7 and x = 7.
        for (int i = 0; i <= 7; ++i) {
            const float x = -7.0f + 2.0f * static_cast<float>(i);
            b.Box({x, 4.47f, z}, {0.14f, 0.9f, 0.14f}, Tinted(0.8f));
        }
    }
    return b.Build();
}

void Wheel(MeshBuilder& b, float x, float z) {
    // The height of 0.5 equals the tyre's radius, so the wheel rests on y = 0. The quarter turn
    // about z points the cylinder's y axis towards -x.
    b.SetPlacement(Translate({x, 0.5f, z}) * RotateDeg(90, {0, 0, 1}));
    b.Cylinder({0, -0.18f, 0}, 0.5f, 0.36f, 12, kTyre, true);
    // Picks the outer side of the truck. For x > 0 the local span -0.2 to -0.14 becomes 0.14 to
    // 0.2 towards +x; for x < 0 it lies towards -x. Either way the hub stands 0.02 out of the
    // tyre, which ends at 0.18.
    b.Cylinder({0, x > 0 ? -0.2f : 0.14f, 0}, 0.25f, 0.06f, 8, kHub);
    b.SetPlacement(Matrix4(1.0f));
}

MeshData Truck() {
    MeshBuilder b;
    b.Box({0, 0.8f, 0}, {2.3f, 0.5f, 6.0f}, ArtColor(0x3A3A40));  // chassis
    // Cab at the front.
    b.Box({0, 1.75f, 2.1f}, {2.4f, 1.5f, 1.8f}, Tinted());
    b.Box({0, 2.7f, 1.95f}, {2.3f, 0.5f, 1.5f}, Tinted(0.9f));
    b.Box({0, 2.35f, 3.0f}, {2.0f, 0.75f, 0.04f}, kGlass);  // windscreen
    // Centred 0.01 outside the cab's sides at 1.2, so the glass isn't buried in them.
    for (float x : {-1.21f, 1.21f}) b.Box({x, 2.35f, 2.2f}, {0.04f, 0.6f, 0.9f}, kGlass);
    b.Box({0, 1.2f, 3.04f}, {2.2f, 0.45f, 0.1f}, kSteel);   // grille
    b.Box({0, 0.75f, 3.05f}, {2.5f, 0.25f, 0.2f}, kSteel);  // bumper
    for (float x : {-0.85f, 0.85f})
        b.Box({x, 1.65f, 3.02f}, {0.3f, 0.2f, 0.05f}, ArtColor(0xFFF2A8));
    // The open bed behind, where riders stand.
    b.Box({0, 1.1f, -1.0f}, {2.4f, 0.2f, 4.0f}, Tinted(0.75f));
    for (float x : {-1.15f, 1.15f}) b.Box({x, 1.55f, -1.0f}, {0.1f, 0.7f, 4.0f}, Tinted(0.85f));
    b.Box({0, 1.55f, -2.95f}, {2.4f, 0.7f, 0.1f}, Tinted(0.85f));
    b.Box({0, 1.55f, 1.05f}, {2.4f, 0.7f, 0.1f}, Tinted(0.85f));
    for (float x : {-1.1f, 1.1f})
        b.Box({x, 1.0f, -2.98f}, {0.3f, 0.15f, 0.05f}, ArtColor(0xE53935));
    for (float x : {-1.0f, 1.0f})
        for (float z : {2.0f, -1.0f, -2.2f}) Wheel(b, x, z);
    return b.Build();
}

MeshData Ball() {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, Vector3(0.5f), 8, 14, Tinted());
    b.Cylinder({0, -0.04f, 0}, 0.51f, 0.08f, 14, Tinted(0.7f), true);  // band
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * math::kPi * static_cast<float>(i) / 8;
        // Three rows of 8 studs, at latitudes of about -34, 0 and 34 degrees. Adding lat to the
        // angle around the ball as well shifts the rows against each other, so the studs don't
        // line up in columns.
        for (float lat : {-0.6f, 0.0f, 0.6f}) {
            const Vector3 d =
                glm::normalize(Vector3(std::sin(a + lat) * std::cos(lat), std::sin(lat),
                                       std::cos(a + lat) * std::cos(lat)));
            b.SetPlacement(RotateFromTo(Vector3(0, 1, 0), d));
            // The base at 0.45 lies inside the ball's radius of 0.5, which leaves no gap under the
            // stud on the faceted surface; the tip reaches 0.61.
            b.Frustum({0, 0.45f, 0}, 0.07f, 0.0f, 0.16f, 5, ArtColor(0xD8DCE2));  // studs
        }
    }
    return b.Build();
}

MeshData Pit() {
    MeshBuilder b;
    b.Box({0, 0.01f, 0}, {0.92f, 0.02f, 0.92f}, Tinted());  // the floor colour: dark or lava
    // The x sides run the full length and the z sides are 0.92 long, fitting between them, so the
    // corners don't overlap.
    for (float s : {-1.0f, 1.0f}) {
        b.Box({0.48f * s, 0.02f, 0}, {0.04f, 0.04f, 1.0f}, kStone);
        b.Box({0, 0.02f, 0.48f * s}, {0.92f, 0.04f, 0.04f}, kStoneDark);
    }
    return b.Build();
}

MeshData FireWall() {
    MeshBuilder b;
    // A squat fire thrower: its body shows the material, the nozzle glows whatever the colour.
    b.Box({0, 0.06f, 0}, {1.0f, 0.12f, 1.0f}, ArtColor(0x2B2B30));
    for (int i = 0; i < 4; ++i) {
        const float x = -0.375f + 0.25f * static_cast<float>(i);
        b.Box({x, 0.06f, 0.505f}, {0.125f, 0.1f, 0.01f}, ArtColor(0xF5C400));  // hazard stripes
    }
    b.Box({0, 0.5f, -0.05f}, {0.8f, 0.76f, 0.8f}, Tinted());
    b.Box({0, 0.9f, -0.05f}, {0.6f, 0.06f, 0.6f}, Tinted(0.75f));
    b.Sphere({0.25f, 0.98f, -0.3f}, Vector3(0.06f), 3, 6, ArtColor(0xFF3B30));  // warning lamp
    // Points the builder's y axis along +z from the body's front face at z = 0.35. The remaining
    // parts are stacked along it: pipe to 0.3, mouth to 0.38, then the flames.
    b.SetPlacement(Translate({0, 0.55f, 0.35f}) * RotateDeg(90, {1, 0, 0}));
    b.Cylinder({0, 0, 0}, 0.16f, 0.3f, 10, Tinted(0.75f), true);
    b.Cylinder({0, 0.3f, 0}, 0.2f, 0.08f, 10, ArtColor(0xFF6A00), true);        // hot mouth
    b.Frustum({0, 0.38f, 0}, 0.12f, 0.0f, 0.28f, 8, ArtColor(0xFFB000), true);  // pilot flame
    // Narrower but longer than the orange flame, so its tip shows beyond it.
    b.Frustum({0, 0.38f, 0}, 0.07f, 0.0f, 0.4f, 6, ArtColor(0xFFF07A), true);
    return b.Build();
}

MeshData Spikes() {
    MeshBuilder b;
    // A bed of 10 x 4 spikes: traps stretch it across the track's width, so it is dense in x.
    b.Box({0, 0.03f, 0}, {1.0f, 0.06f, 1.0f}, kStoneDark);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 4; ++j) {
            const Vector3 p(-0.45f + 0.1f * static_cast<float>(i), 0.06f,
                            -0.375f + 0.25f * static_cast<float>(j));
            // The narrowing comes before the move, so it thins the spike and leaves its position
            // alone. In x a spike is then 2 * 0.11 * 0.4 = 0.088 wide, which fits the spacing of
            // 0.1.
            b.SetPlacement(Translate(p) * ScaleBy({0.4f, 1, 1}));
            b.Frustum({0, 0, 0}, 0.11f, 0.0f, 0.5f, 4, Tinted());
        }
    return b.Build();
}

MeshData Button() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, 0.5f, 0.08f, 16, kStoneDark, true);
    b.Cylinder({0, 0.08f, 0}, 0.42f, 0.04f, 16, kSteel, true);
    b.Cylinder({0, 0.12f, 0}, 0.36f, 0.08f, 16, Tinted(), true);
    return b.Build();
}

MeshData FinishLine() {
    MeshBuilder b;
    // Checks that stay readable when the line is stretched across a track 10 to 20 wide.
    const int across = 20, rows = 2;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < rows; ++j) {
            // Centres of equal cells: for 20 across they run from -0.475 to 0.475. Stretched to 20
            // wide, a check is 1 wide; stretched to 10, it is 0.5.
            const float x = -0.5f + (static_cast<float>(i) + 0.5f) / across;
            const float z = -0.5f + (static_cast<float>(j) + 0.5f) / rows;
            const Color c = (i + j) % 2 ? ArtColor(0x202024) : Tinted();
            b.Box({x, 0.01f, z}, {1.0f / across, 0.02f, 1.0f / rows}, c);
        }
    // An arch over it: posts at the edges and a chequered banner.
    for (float x : {-0.49f, 0.49f}) {
        b.Box({x, 2.25f, 0}, {0.02f, 4.5f, 0.3f}, Tinted(0.9f));
        b.Box({x, 0.1f, 0}, {0.03f, 0.2f, 0.45f}, ArtColor(0x3A3A40));
    }
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < 2; ++j) {
            // The banner is 0.96 wide in all, which fills the space between the posts' inner faces
            // at -0.48 and 0.48. Its two rows cover y from 4.0 to 4.6.
            const float x = -0.48f + (static_cast<float>(i) + 0.5f) * 0.96f / across;
            const Color c = (i + j) % 2 ? ArtColor(0x202024) : ArtColor(0xFFFFFF);
            b.Box({x, 4.15f + 0.3f * static_cast<float>(j), 0}, {0.96f / across, 0.3f, 0.12f}, c);
        }
    return b.Build();
}

}  // namespace

void AddPropMeshes(MeshSet& set) {
    set["Gate"] = Gate();
    set["Pickup"] = Pickup();
    set["Bridge"] = Bridge();
    set["Truck"] = Truck();
    set["Ball"] = Ball();
    set["Pit"] = Pit();
    set["FireWall"] = FireWall();
    set["Spikes"] = Spikes();
    set["Button"] = Button();
    set["FinishLine"] = FinishLine();
}

}  // namespace hl
