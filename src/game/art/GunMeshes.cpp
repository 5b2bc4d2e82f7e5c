/*
 * Builds the meshes of the guns and of the rounds in flight out of boxes, tubes, spheres and
 * prisms, and stores them by name in a MeshSet. Each model gets its own MeshBuilder, whose
 * placement applies to the parts added after it is set, so the helpers put it back to identity
 * when they are done. Guns are stored as built, while the rounds modelled at real size are first
 * enlarged to make up for the small scale of the object that shows them.
 */
#include "game/art/GunMeshes.h"

#include <cmath>

namespace hl {
namespace {

const Color kBody = Tinted();
const Color kBodyDark = Tinted(0.7f);
const Color kWood = ArtColor(0x8B5A2B);
const Color kGrip = ArtColor(0x3B2A1E);
const Color kSteel = ArtColor(0xC9CFD8);
const Color kBlack = ArtColor(0x1D1D22);

// A cylinder along +z from z0 to z1 centred on (x, y).
void Tube(MeshBuilder& b, float x, float y, float z0, float z1, float radius, int segments,
          Color color, float radiusEnd = -1) {
    // A quarter turn about x lays the builder's y axis along +z, so the frustum's base lands at z0
    // and its far end at z1. This replaces any placement the caller had set, and plain Box calls
    // rely on the identity left behind.
    b.SetPlacement(Translate({x, y, z0}) * RotateDeg(90, {1, 0, 0}));
    // A negative radiusEnd means a straight tube; 0 is a real value and closes it to a point, as
    // in the tip of Rocket().
    b.Frustum({0, 0, 0}, radius, radiusEnd < 0 ? radius : radiusEnd, z1 - z0, segments, color);
    b.SetPlacement(Matrix4(1.0f));
}

// A box turned about x (a grip raked back, a magazine).
void TiltedBox(MeshBuilder& b, const Vector3& center, const Vector3& size, float degrees,
               Color color) {
    // Turned first and moved afterwards, so the box tilts about its own centre.
    b.SetPlacement(Translate(center) * RotateDeg(degrees, {1, 0, 0}));
    b.Box({0, 0, 0}, size, color);
    b.SetPlacement(Matrix4(1.0f));
}

MeshData Pistol() {
    MeshBuilder b;
    b.Box({0, 0.06f, 0.07f}, {0.07f, 0.07f, 0.26f}, kBody);  // slide
    b.Box({0, 0.02f, 0.06f}, {0.06f, 0.03f, 0.2f}, kBodyDark);
    Tube(b, 0, 0.06f, 0.2f, 0.23f, 0.022f, 8, kBlack);
    TiltedBox(b, {0, -0.04f, -0.02f}, {0.06f, 0.14f, 0.07f}, -15, kGrip);
    b.Box({0, 0.105f, 0.18f}, {0.015f, 0.02f, 0.015f}, ArtColor(0xFF5A36));  // sight
    return b.Build();
}

MeshData Shotgun() {
    MeshBuilder b;
    Tube(b, -0.027f, 0.06f, -0.02f, 0.5f, 0.026f, 8, kBody);
    Tube(b, 0.027f, 0.06f, -0.02f, 0.5f, 0.026f, 8, kBody);
    b.Box({0, 0.05f, -0.04f}, {0.09f, 0.08f, 0.12f}, kBodyDark);      // receiver
    b.Box({0, 0.02f, 0.2f}, {0.1f, 0.05f, 0.16f}, kWood);             // pump
    TiltedBox(b, {0, 0.0f, -0.2f}, {0.07f, 0.1f, 0.26f}, 12, kWood);  // stock
    TiltedBox(b, {0, -0.04f, -0.06f}, {0.05f, 0.1f, 0.05f}, -20, kGrip);
    return b.Build();
}

MeshData Launcher() {
    MeshBuilder b;
    // The three tubes meet end to end at z = -0.3 and 0.4, and the nose starts where the ring
    // stops, at 0.46. A new length here has to be carried over to its neighbours.
    Tube(b, 0, 0.12f, -0.3f, 0.4f, 0.075f, 10, kBody);
    Tube(b, 0, 0.12f, 0.4f, 0.46f, 0.09f, 10, kBodyDark);  // muzzle ring
    Tube(b, 0, 0.12f, -0.36f, -0.3f, 0.085f, 10, kBodyDark);
    b.SetPlacement(Translate({0, 0.12f, 0.46f}) * RotateDeg(90, {1, 0, 0}));
    b.Frustum({0, 0, 0}, 0.055f, 0, 0.12f, 8, ArtColor(0xE53935));  // the rocket's nose
    b.SetPlacement(Matrix4(1.0f));
    b.Box({0.08f, 0.19f, 0.0f}, {0.04f, 0.06f, 0.1f}, ArtColor(0xFFB300));  // sight
    TiltedBox(b, {0, -0.02f, 0}, {0.05f, 0.14f, 0.06f}, -10, kGrip);
    TiltedBox(b, {0, -0.01f, 0.2f}, {0.045f, 0.11f, 0.05f}, -5, kGrip);
    return b.Build();
}

MeshData Uzi() {
    MeshBuilder b;
    b.Box({0, 0.06f, 0.04f}, {0.08f, 0.1f, 0.24f}, kBody);
    Tube(b, 0, 0.07f, 0.16f, 0.25f, 0.018f, 8, kBlack);
    b.Box({0, -0.08f, 0.02f}, {0.045f, 0.2f, 0.05f}, kBodyDark);  // long magazine in the grip
    // Wider than the body by 0.001 on each side, so the stripe's sides don't share a plane with
    // the body's and flicker.
    b.Box({0, 0.115f, -0.02f}, {0.082f, 0.012f, 0.12f}, ArtColor(0x7CDA3A));  // stripe
    b.Box({0, 0.04f, -0.14f}, {0.03f, 0.03f, 0.12f}, kBodyDark);              // folded stock
    return b.Build();
}

MeshData LavaGun() {
    MeshBuilder b;
    b.Box({0, 0.05f, 0.02f}, {0.1f, 0.1f, 0.3f}, kBody);
    Tube(b, 0, 0.06f, 0.17f, 0.38f, 0.035f, 8, kBodyDark);
    for (float z : {0.22f, 0.28f, 0.34f}) Tube(b, 0, 0.06f, z, z + 0.025f, 0.055f, 8, kBody);
    Tube(b, 0, 0.06f, 0.38f, 0.44f, 0.035f, 8, ArtColor(0xFF7A1A), 0.06f);          // glowing mouth
    b.Sphere({0, 0.15f, -0.02f}, {0.07f, 0.07f, 0.09f}, 4, 8, ArtColor(0xFF6A00));  // lava tank
    TiltedBox(b, {0, -0.05f, -0.05f}, {0.06f, 0.13f, 0.07f}, -15, kGrip);
    return b.Build();
}

// Used in the hand with fixed colours and in flight with tinted ones, so both keep one shape. The
// bands have a radius of 0.068 against the ball's 0.065, which lets them stand out.
MeshData GrenadeBody(Color body, Color bands) {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, {0.065f, 0.08f, 0.065f}, 6, 10, body);
    b.Cylinder({0, -0.025f, 0}, 0.068f, 0.012f, 10, bands);
    b.Cylinder({0, 0.02f, 0}, 0.068f, 0.012f, 10, bands);
    b.Cylinder({0, 0.07f, 0}, 0.028f, 0.04f, 8, kSteel);       // fuse head
    b.Box({0.03f, 0.07f, 0}, {0.02f, 0.015f, 0.02f}, kSteel);  // lever
    TiltedBox(b, {0.045f, 0.03f, 0}, {0.015f, 0.08f, 0.018f}, 0, kSteel);
    b.Box({-0.04f, 0.1f, 0}, {0.035f, 0.035f, 0.008f}, ArtColor(0xF2C94C));  // pin ring
    return b.Build();
}

// Returns points * 2 corners, alternately at the outer and inner radius, counter-clockwise in
// steps of pi / points. The added quarter turn puts the first tip on +y: Star(4, 0.13f, 0.0364f)
// gives 8 corners 45 degrees apart, starting at (0, 0.13).
std::vector<Vector2> Star(int points, float outer, float inner) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = math::kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.emplace_back(r * std::cos(a + math::kPi / 2), r * std::sin(a + math::kPi / 2));
    }
    return v;
}

// A star in the xy plane, facing along z.
MeshData ShurikenStar(float radius, Color blade) {
    MeshBuilder b;
    b.Prism(Star(4, radius, radius * 0.28f), -0.008f, 0.008f, blade);
    // Turns just the hub, as the star is already in the mesh. The hub runs along z from -0.012 to
    // 0.012 and so stands 0.004 out of each face.
    b.SetPlacement(RotateDeg(90, {1, 0, 0}));
    b.Cylinder({0, -0.012f, 0}, radius * 0.16f, 0.024f, 8, kBlack);
    return b.Build();
}

MeshData Flamer() {
    MeshBuilder b;
    b.Box({0, 0.06f, 0.0f}, {0.08f, 0.09f, 0.28f}, kBody);
    Tube(b, 0, 0.07f, 0.14f, 0.36f, 0.025f, 8, kBodyDark);
    Tube(b, 0, 0.07f, 0.36f, 0.44f, 0.03f, 8, kBody, 0.055f);                      // flared nozzle
    Tube(b, 0, -0.05f, -0.12f, 0.16f, 0.045f, 10, ArtColor(0xD32F2F));             // fuel tank
    b.Sphere({0, 0.07f, 0.47f}, {0.02f, 0.02f, 0.03f}, 3, 6, ArtColor(0x4FA8FF));  // pilot
    TiltedBox(b, {0, -0.02f, -0.16f}, {0.05f, 0.12f, 0.06f}, -15, kGrip);
    return b.Build();
}

MeshData KunaiBlade(Color blade) {
    MeshBuilder b;
    // A leaf blade in the xz plane (flat), pointing along +z.
    b.SetPlacement(RotateDeg(90, {1, 0, 0}));
    // Drawn in xy; the placement above lays y along z, so the tip (0, 0.3) ends up at z = 0.3. The
    // corners run counter-clockwise, like those from Star.
    b.Prism({{0, 0.3f}, {-0.035f, 0.12f}, {-0.012f, 0.06f}, {0.012f, 0.06f}, {0.035f, 0.12f}},
            -0.006f, 0.006f, blade);
    b.SetPlacement(Matrix4(1.0f));
    Tube(b, 0, 0, -0.06f, 0.06f, 0.014f, 6, ArtColor(0x8E2424));  // wrapped grip
    // Lays the cylinder's axis along x, so the ring stands upright. Its edge at -0.085 + 0.028 =
    // -0.057 reaches just into the grip, which ends at -0.06.
    b.SetPlacement(Translate({0, 0, -0.085f}) * RotateDeg(90, {0, 0, 1}));
    b.Cylinder({0, -0.006f, 0}, 0.028f, 0.012f, 8, blade);  // ring
    return b.Build();
}

MeshData Sniper() {
    MeshBuilder b;
    Tube(b, 0, 0.07f, 0.05f, 0.62f, 0.018f, 8, kBody);
    Tube(b, 0, 0.07f, 0.55f, 0.62f, 0.026f, 8, kBodyDark);  // muzzle brake
    b.Box({0, 0.06f, -0.04f}, {0.07f, 0.08f, 0.26f}, kBody);
    Tube(b, 0, 0.15f, -0.08f, 0.14f, 0.028f, 10, kBlack);             // scope
    Tube(b, 0, 0.15f, 0.14f, 0.16f, 0.034f, 10, ArtColor(0x4FC3F7));  // lens
    Tube(b, 0, 0.15f, -0.1f, -0.08f, 0.032f, 10, kBlack);
    b.Box({0, 0.115f, 0.03f}, {0.02f, 0.02f, 0.04f}, kBlack);
    TiltedBox(b, {0, 0.03f, -0.28f}, {0.07f, 0.12f, 0.24f}, 8, kWood);  // stock
    TiltedBox(b, {0, -0.04f, -0.1f}, {0.05f, 0.11f, 0.05f}, -18, kGrip);
    return b.Build();
}

// Rounds: built in metres, then squeezed by the inverse of the round's usual scale so that the
// scaled object shows them in proportion.
MeshData Shell(const MeshData& metres, const Vector3& usualScale) {
    MeshBuilder b;
    // The division is per axis, so no component of usualScale may be zero. With kRoundScale a
    // rocket tip at z = 0.2 is stored at 0.667, and the object's 0.3 brings it back to 0.2.
    b.SetPlacement(ScaleBy(Vector3(1.0f) / usualScale));
    b.Append(metres);
    return b.Build();
}

const Vector3 kRoundScale(0.12f, 0.12f, 0.3f);

MeshData Bullet() {
    MeshBuilder b;  // unit size: a slug along z
    // The slug fills z from -0.5 to 0.1 and its point from 0.1 to 0.5. It skips Shell, so the
    // object's scale is directly its size: 0.12 across and 0.3 long at the usual scale.
    b.SetPlacement(RotateDeg(90, {1, 0, 0}));
    b.Cylinder({0, -0.5f, 0}, 0.5f, 0.6f, 8, kBody, true);
    b.Frustum({0, 0.1f, 0}, 0.5f, 0.0f, 0.4f, 8, kBody, true);
    return b.Build();
}

MeshData Rocket() {
    MeshBuilder b;
    Tube(b, 0, 0, -0.16f, 0.1f, 0.045f, 8, kBody);
    Tube(b, 0, 0, 0.1f, 0.2f, 0.045f, 8, ArtColor(0xE53935), 0.0f);
    for (int i = 0; i < 4; ++i) {
        // Carries the same box around the body to 45, 135, 225 and 315 degrees. It spans 0.035 to
        // 0.085 from the axis, which sinks its root 0.01 into the body.
        b.SetPlacement(RotateDeg(45.0f + 90.0f * static_cast<float>(i), {0, 0, 1}));
        b.Box({0, 0.06f, -0.13f}, {0.01f, 0.05f, 0.07f}, ArtColor(0x6D6D75));
    }
    b.SetPlacement(Matrix4(1.0f));
    Tube(b, 0, 0, -0.2f, -0.16f, 0.035f, 8, ArtColor(0xFFD54F));  // exhaust glow
    return Shell(b.Build(), kRoundScale);
}

MeshData Fireball() {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, Vector3(0.15f), 5, 8, kBody, false);
    b.Sphere({0, 0.02f, -0.1f}, {0.1f, 0.1f, 0.12f}, 4, 6, kBody, false);
    // Reaches z = 0.05 + 0.11 = 0.16, just past the outer ball's 0.15, so the core shows at the
    // front.
    b.Sphere({0, 0, 0.05f}, Vector3(0.11f), 4, 6, ArtColor(0xFFE066));  // hot core
    return Shell(b.Build(), kRoundScale);
}

MeshData LyingFlat(const MeshData& m) {
    MeshBuilder b;
    // Turns a mesh that faces z into the xz plane. This has to happen before Shell, whose factors
    // differ by axis and must meet the axes the round has in flight.
    b.SetPlacement(RotateDeg(90, {1, 0, 0}));
    b.Append(m);
    return b.Build();
}

}  // namespace

void AddGunMeshes(MeshSet& set) {
    set["Pistol"] = Pistol();
    set["Shotgun"] = Shotgun();
    set["Launcher"] = Launcher();
    set["Uzi"] = Uzi();
    set["LavaGun"] = LavaGun();
    set["Grenade"] = GrenadeBody(ArtColor(0x5E7D2F), ArtColor(0x43591F));
    set["Shuriken"] = ShurikenStar(0.13f, kSteel);
    set["Flamer"] = Flamer();
    set["Kunai"] = KunaiBlade(kSteel);
    set["Sniper"] = Sniper();

    set["Bullet"] = Bullet();
    set["Rocket"] = Rocket();
    set["Fireball"] = Fireball();
    {
        // A grenade in flight is drawn at a quarter scale, and its body takes the round colour.
        MeshBuilder b;
        // The factor is 7.5: the ball, 0.16 tall as built, becomes 1.2, and a quarter of that
        // shows as 0.3.
        b.SetPlacement(ScaleBy(Vector3(0.3f / 0.25f / 0.16f)));
        b.Append(GrenadeBody(kBody, kBodyDark));
        set["GrenadeShell"] = b.Build();
    }
    set["ShurikenShell"] = Shell(LyingFlat(ShurikenStar(0.16f, kBody)), kRoundScale);
    set["KunaiShell"] = Shell(KunaiBlade(kBody), kRoundScale);
}

}  // namespace hl
