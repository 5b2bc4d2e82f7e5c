/*
 * Builds the two posed bodies out of boxes, spheres and cylinders, and keeps the joint places that
 * put the parts together. Each part function models one piece around its own pivot at the origin,
 * so a poser can turn it there without a further offset. AddBodyMeshes stores the eight parts
 * first and then lets AddWhole read them back from the same set to assemble each resting body.
 * FindBodyRig hands out the same rig data that AddWhole uses, so a moved joint changes both.
 */
#include "game/art/BodyRig.h"

namespace hl {
namespace {

// The part names must match the keys written by AddBodyMeshes, because AddWhole looks them up by
// these strings. Lengths are tied to the meshes too: the shoe's underside is 0.78 below the leg's
// pivot, so hipY 0.78 puts it on the ground.
const BodyRig kCharacter{.torso = "Character.Torso",
                         .head = "Character.Head",
                         .arm = "Character.Arm",
                         .leg = "Character.Leg",
                         .hipY = 0.78f,
                         .hipX = 0.12f,
                         .neckY = 1.44f,
                         .shoulder = Vector3(0.29f, 1.38f, 0),
                         .armLength = 0.5f,
                         .headTinted = false,
                         .grip = Vector3(0.25f, 1.0f, 0.35f)};
// headTinted is true because ZombieHead paints its skull with Tinted(), while CharacterHead uses
// fixed colours throughout. armLength 0.52 is the depth of the hand box in ZombieArm.
const BodyRig kZombie{.torso = "Zombie.Torso",
                      .head = "Zombie.Head",
                      .arm = "Zombie.Arm",
                      .leg = "Zombie.Leg",
                      .hipY = 0.76f,
                      .hipX = 0.13f,
                      .neckY = 1.40f,
                      .shoulder = Vector3(0.30f, 1.34f, 0),
                      .armLength = 0.52f,
                      .headTinted = true,
                      .grip = Vector3(0.35f, 1.0f, 0.3f)};

const Color kSkin = ArtColor(0xF2C29A);
const Color kHair = ArtColor(0x4A2E1E);
const Color kEye = ArtColor(0x1B1B22);
const Color kWhite = ArtColor(0xFFFFFF);
const Color kTrousers = ArtColor(0x2D3447);
const Color kShoe = ArtColor(0x1C1C20);
const Color kBelt = ArtColor(0x24242A);
const Color kRags = ArtColor(0x5B4A36);
const Color kZombieEye = ArtColor(0xFF3A2A);
const Color kMouth = ArtColor(0x3A1014);

// Parts hang from their pivots: torso and head grow up from it, arms and legs hang down.
MeshData CharacterTorso() {
    // The layers differ by a hundredth so that none share a face: trousers 0.38 wide, shirt 0.39,
    // belt 0.4. Equal sizes would flicker where they overlap.
    MeshBuilder b;
    b.Box({0, 0.05f, 0}, {0.38f, 0.12f, 0.24f}, kTrousers);  // hips under the shirt
    b.Box({0, 0.2f, 0}, {0.39f, 0.2f, 0.25f}, Tinted());
    b.Box({0, 0.11f, 0}, {0.4f, 0.05f, 0.26f}, kBelt);
    b.Box({0, 0.46f, 0}, {0.48f, 0.36f, 0.28f}, Tinted());
    b.Box({0, 0.46f, 0.14f}, {0.1f, 0.24f, 0.02f}, Tinted(0.8f));  // zip strip
    b.Cylinder({0, 0.62f, 0}, 0.07f, 0.06f, 8, kSkin);
    return b.Build();
}

MeshData CharacterHead() {
    MeshBuilder b;
    b.Sphere({0, 0.2f, 0}, {0.2f, 0.21f, 0.2f}, 6, 10, kSkin);
    // The hair is a second ellipsoid moved 0.03 back. Its front ends at z 0.17, behind the face at
    // 0.2, while its top at 0.42 just clears the skull at 0.41.
    b.Sphere({0, 0.27f, -0.03f}, {0.205f, 0.15f, 0.2f}, 4, 10, kHair);
    b.Box({-0.075f, 0.21f, 0.185f}, {0.05f, 0.07f, 0.03f}, kEye);
    b.Box({0.075f, 0.21f, 0.185f}, {0.05f, 0.07f, 0.03f}, kEye);
    // Both glints are shifted by +0.007 in x from their eyes, not mirrored, so they read as one
    // light from one side.
    b.Box({-0.068f, 0.225f, 0.2f}, {0.018f, 0.02f, 0.01f}, kWhite);
    b.Box({0.082f, 0.225f, 0.2f}, {0.018f, 0.02f, 0.01f}, kWhite);
    b.Box({0, 0.11f, 0.18f}, {0.08f, 0.02f, 0.02f}, ArtColor(0xB5645A));
    return b.Build();
}

MeshData CharacterArm() {
    MeshBuilder b;
    b.Box({0, -0.2f, 0}, {0.14f, 0.42f, 0.15f}, Tinted());
    b.Box({0, -0.02f, 0}, {0.16f, 0.1f, 0.17f}, Tinted(0.85f));  // shoulder seam
    b.Box({0, -0.48f, 0}, {0.12f, 0.13f, 0.12f}, kSkin);
    return b.Build();
}

MeshData CharacterLeg() {
    MeshBuilder b;
    b.Box({0, -0.36f, 0}, {0.17f, 0.72f, 0.19f}, kTrousers);
    b.Box({0, -0.73f, 0.04f}, {0.19f, 0.1f, 0.3f}, kShoe);
    b.Box({0, -0.785f, 0.04f}, {0.2f, 0.01f, 0.31f}, kWhite);  // sole
    return b.Build();
}

MeshData ZombieTorso() {
    MeshBuilder b;
    b.Box({0, 0.06f, 0}, {0.38f, 0.14f, 0.24f}, kRags);
    b.Box({0, 0.24f, 0}, {0.38f, 0.26f, 0.24f}, Tinted());               // bare belly
    b.Box({0, 0.46f, -0.01f}, {0.5f, 0.34f, 0.3f}, Tinted(0.75f));       // torn shirt
    // The rip and the flap swap the two tones: bare skin laid just proud of the shirt, then shirt
    // colour laid just proud of the belly.
    b.Box({0.12f, 0.36f, 0.145f}, {0.12f, 0.1f, 0.02f}, Tinted());       // a rip
    b.Box({-0.14f, 0.2f, 0.125f}, {0.1f, 0.14f, 0.02f}, Tinted(0.75f));  // flap
    b.Cylinder({0, 0.6f, 0}, 0.08f, 0.06f, 8, Tinted());
    return b.Build();
}

MeshData ZombieHead() {
    MeshBuilder b;
    b.Sphere({0, 0.17f, 0.02f}, {0.19f, 0.2f, 0.2f}, 6, 10, Tinted());
    // The eyes differ in size and height on purpose of the shape: a wide low one and a square one,
    // so they must not be folded into a mirrored loop.
    b.Box({-0.075f, 0.2f, 0.195f}, {0.06f, 0.04f, 0.03f}, kZombieEye);
    b.Box({0.075f, 0.19f, 0.195f}, {0.05f, 0.05f, 0.03f}, kZombieEye);
    b.Box({0, 0.07f, 0.19f}, {0.12f, 0.04f, 0.03f}, kMouth);
    b.Box({-0.02f, 0.068f, 0.205f}, {0.025f, 0.02f, 0.01f}, kWhite);  // a tooth
    b.Box({0.03f, 0.07f, 0.205f}, {0.025f, 0.02f, 0.01f}, kWhite);
    b.Box({0.06f, 0.34f, -0.02f}, {0.12f, 0.05f, 0.12f}, Tinted(0.7f));  // a bump
    return b.Build();
}

MeshData ZombieArm() {
    MeshBuilder b;
    b.Box({0, -0.09f, 0}, {0.16f, 0.2f, 0.16f}, Tinted(0.75f));  // sleeve stub
    b.Box({0, -0.32f, 0}, {0.12f, 0.3f, 0.12f}, Tinted());
    b.Box({0, -0.52f, 0.01f}, {0.13f, 0.12f, 0.11f}, Tinted(0.9f));
    b.Box({0, -0.6f, 0.03f}, {0.1f, 0.06f, 0.04f}, Tinted(0.8f));  // fingers
    return b.Build();
}

MeshData ZombieLeg() {
    MeshBuilder b;
    b.Box({0, -0.27f, 0}, {0.18f, 0.54f, 0.2f}, kRags);
    b.Box({0, -0.6f, 0}, {0.13f, 0.22f, 0.14f}, Tinted(0.85f));  // bare shin
    b.Box({0, -0.72f, 0.05f}, {0.15f, 0.08f, 0.26f}, Tinted(0.75f));
    return b.Build();
}

// Needs the rig's four parts in the set already, since at() does not create a missing entry. The
// result is a separate merged mesh, so later changes to a part do not reach it.
void AddWhole(MeshSet& set, std::string_view name, const BodyRig& rig) {
    // At rest: arms hang a little forward, as in an idle stance.
    MeshBuilder b;
    b.SetPlacement(Translate({0, rig.hipY, 0}));
    b.Append(set.at(std::string(rig.torso)));
    b.SetPlacement(Translate({0, rig.neckY, 0}));
    b.Append(set.at(std::string(rig.head)));
    for (float side : {1.0f, -1.0f}) {
        const Vector3 s(rig.shoulder.x * side, rig.shoulder.y, rig.shoulder.z);
        // The rightmost factor acts first: the arm tilts 6 degrees outward and 12 forward about
        // its shoulder, is then mirrored for side -1, and is moved into place last. Mirroring
        // after the tilts makes the left arm lean outward as well; before them, both arms would
        // lean the same way.
        b.SetPlacement(Translate(s) * ScaleBy({side, 1, 1}) * RotateDeg(-12, {1, 0, 0}) *
                       RotateDeg(6, {0, 0, 1}));
        b.Append(set.at(std::string(rig.arm)));
        b.SetPlacement(Translate({rig.hipX * side, rig.hipY, 0}) * ScaleBy({side, 1, 1}));
        b.Append(set.at(std::string(rig.leg)));
    }
    set[std::string(name)] = b.Build();
}

}  // namespace

// The match is exact, so a part name such as "Character.Torso" gives null. The returned rig is a
// constant that lives as long as the program, and callers need not free it.
const BodyRig* FindBodyRig(std::string_view bodyMesh) {
    if (bodyMesh == "Character") return &kCharacter;
    if (bodyMesh == "Zombie") return &kZombie;
    return nullptr;
}

void AddBodyMeshes(MeshSet& set) {
    set["Character.Torso"] = CharacterTorso();
    set["Character.Head"] = CharacterHead();
    set["Character.Arm"] = CharacterArm();
    set["Character.Leg"] = CharacterLeg();
    set["Zombie.Torso"] = ZombieTorso();
    set["Zombie.Head"] = ZombieHead();
    set["Zombie.Arm"] = ZombieArm();
    set["Zombie.Leg"] = ZombieLeg();
    // Must follow the part entries above, which AddWhole reads.
    AddWhole(set, "Character", kCharacter);
    AddWhole(set, "Zombie", kZombie);
}

}  // namespace hl
