// Trigger contacts between every kind of shape, just inside and just outside of touching.
#include "PhysicsTestKit.h"

namespace hl::physicstest {
namespace {

using ShapeContactTest = PhysicsTest;

// The builders below fill this by position, so reordering the fields would silently change their
// meaning. AddShape reads only the sizes that belong to the kind, then applies rotation, scale,
// centre and trigger flag to all kinds.
struct ShapeSpec {
    ShapeKind kind;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;
    // The full length including both caps: a capsule of height 2 reaches 1 from its centre,
    // whatever its radius.
    float height = 2;
    Axis direction = Axis::Y;
    Vector3 euler{0, 0, 0};
    Vector3 scale{1, 1, 1};
    Vector3 center{0, 0, 0};
};

// The zeros are placeholders for radius and height, which a box doesn't use; scale and centre keep
// their defaults.
ShapeSpec BoxS(Vector3 size, Vector3 euler = {}) {
    return {ShapeKind::Box, size, 0, 0, Axis::Y, euler};
}
ShapeSpec SphereS(float r) {
    return {ShapeKind::Sphere, {}, r};
}
ShapeSpec CapsuleS(float r, float h, Axis d, Vector3 euler = {}) {
    return {ShapeKind::Capsule, {}, r, h, d, euler};
}

Collider* AddShape(GameObject* go, const ShapeSpec& s, bool trigger) {
    go->transform().SetLocalEulerAngles(s.euler);
    go->transform().SetLocalScale(s.scale);
    Collider* c = nullptr;
    if (s.kind == ShapeKind::Box) {
        auto* b = go->AddComponent<BoxCollider>();
        b->size = s.size;
        c = b;
    } else if (s.kind == ShapeKind::Sphere) {
        auto* sp = go->AddComponent<SphereCollider>();
        sp->radius = s.radius;
        c = sp;
    } else {
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->radius = s.radius;
        cap->height = s.height;
        cap->direction = s.direction;
        c = cap;
    }
    // The trigger flag and centre live on the base Collider, so they are set once for whichever
    // kind was made.
    c->isTrigger = trigger;
    c->center = s.center;
    return c;
}

TEST_P(ShapeContactTest, ShapesMeetExactlyWhenTheyOverlap) {
    struct Case {
        const char* name;
        ShapeSpec a;  // a static trigger at the origin
        ShapeSpec b;  // a kinematic solid body at `at`
        Vector3 at;
        bool touching;
    };
    // The top face is at y 3, so a sphere of radius 0.5 touches at 3.5; the two cases sit 0.05
    // either side. Without scaling the centre as well as the size, the top would be at 2 and the
    // inner case would miss.
    ShapeSpec scaledBox = BoxS({1, 1, 1});
    scaledBox.scale = {2, 2, 2};
    scaledBox.center = {0, 1, 0};  // spans y 1..3 once scaled
    // Its far side is at z 1.5, so the other sphere touches at 2.0.
    ShapeSpec offsetSphere = SphereS(0.5f);
    offsetSphere.center = {0, 0, 1};
    // Cases come in pairs around the touching distance. Two spheres touch at 1.0, so they are
    // tried at 1.05 and 0.95. At a box corner the offsets 0.4 and 0.25 on each axis give distances
    // of 0.69 and 0.43 against a radius of 0.5, where a test by bounding boxes would report both.
    // A box turned by 45 degrees reaches 0.707 along x, so it meets a sphere of 0.2 at 0.907 and
    // an upright box at 1.207.
    const Case cases[] = {
        {"sphere sphere apart", SphereS(0.5f), SphereS(0.5f), {1.05f, 0, 0}, false},
        {"sphere sphere in", SphereS(0.5f), SphereS(0.5f), {0.95f, 0, 0}, true},
        {"box sphere face apart", BoxS({1, 1, 1}), SphereS(0.5f), {1.05f, 0, 0}, false},
        {"box sphere face in", BoxS({1, 1, 1}), SphereS(0.5f), {0.95f, 0, 0}, true},
        {"box sphere corner apart", BoxS({1, 1, 1}), SphereS(0.5f), {0.9f, 0.9f, 0.9f}, false},
        {"box sphere corner in", BoxS({1, 1, 1}), SphereS(0.5f), {0.75f, 0.75f, 0.75f}, true},
        {"turned box sphere apart",
         BoxS({1, 1, 1}, {0, 45, 0}),
         SphereS(0.2f),
         {0.95f, 0, 0},
         false},
        {"turned box sphere in", BoxS({1, 1, 1}, {0, 45, 0}), SphereS(0.2f), {0.85f, 0, 0}, true},
        {"box box apart", BoxS({1, 1, 1}), BoxS({1, 1, 1}, {0, 0, 45}), {1.26f, 0, 0}, false},
        {"box box in", BoxS({1, 1, 1}), BoxS({1, 1, 1}, {0, 0, 45}), {1.16f, 0, 0}, true},
        {"box box edges apart",
         BoxS({1, 1, 1}, {0, 45, 0}),
         BoxS({1, 1, 1}, {45, 0, 0}),
         {0, 1.26f, 0.76f},
         false},
        {"box box edges in",
         BoxS({1, 1, 1}, {0, 45, 0}),
         BoxS({1, 1, 1}, {45, 0, 0}),
         {0, 1.1f, 0.66f},
         true},
        {"box capsule lying apart",
         BoxS({1, 1, 1}),
         CapsuleS(0.25f, 3, Axis::X),
         {0, 0.8f, 0},
         false},
        {"box capsule lying in", BoxS({1, 1, 1}), CapsuleS(0.25f, 3, Axis::X), {0, 0.7f, 0}, true},
        {"box capsule tilted apart",
         BoxS({1, 1, 1}),
         CapsuleS(0.2f, 2, Axis::Y, {0, 0, 45}),
         {1.32f, 0, 0},
         false},
        {"box capsule tilted in",
         BoxS({1, 1, 1}),
         CapsuleS(0.2f, 2, Axis::Y, {0, 0, 45}),
         {1.15f, 0, 0},
         true},
        {"capsule capsule side apart",
         CapsuleS(0.25f, 2, Axis::Y),
         CapsuleS(0.25f, 2, Axis::Y),
         {0.55f, 0.5f, 0},
         false},
        {"capsule capsule side in",
         CapsuleS(0.25f, 2, Axis::Y),
         CapsuleS(0.25f, 2, Axis::Y),
         {0.45f, 0.5f, 0},
         true},
        {"capsule capsule crossed apart",
         CapsuleS(0.25f, 3, Axis::X),
         CapsuleS(0.25f, 3, Axis::Z),
         {0.3f, 0.55f, 0.2f},
         false},
        {"capsule capsule crossed in",
         CapsuleS(0.25f, 3, Axis::X),
         CapsuleS(0.25f, 3, Axis::Z),
         {0.3f, 0.45f, 0.2f},
         true},
        {"capsule sphere cap apart",
         CapsuleS(0.25f, 2, Axis::Y),
         SphereS(0.5f),
         {0, 1.55f, 0},
         false},
        {"capsule sphere cap in", CapsuleS(0.25f, 2, Axis::Y), SphereS(0.5f), {0, 1.45f, 0}, true},
        {"scaled box with centre apart", scaledBox, SphereS(0.5f), {0, 3.55f, 0}, false},
        {"scaled box with centre in", scaledBox, SphereS(0.5f), {0, 3.45f, 0}, true},
        {"sphere with centre apart", offsetSphere, SphereS(0.5f), {0, 0, 2.05f}, false},
        {"sphere with centre in", offsetSphere, SphereS(0.5f), {0, 0, 1.95f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Make("A", {0, 0, 0});
        // One side is a trigger without a body and the other a solid with a kinematic body, which
        // is enough for an enter to be reported and keeps both where they were placed.
        AddShape(a, c.a, true);
        TriggerLog* log = Listen(a);
        GameObject* b = Make("B", c.at);
        AddShape(b, c.b, false);
        Body(b, true);
        // The second step shows that a lasting overlap isn't reported again, as the count must
        // stay exactly 1.
        Step(2);
        EXPECT_EQ(log->enters, c.touching ? 1 : 0);
        // Every case uses the origin, so shapes left behind would meet the next pair and spoil its
        // count.
        scene.DestroyImmediate(a);
        scene.DestroyImmediate(b);
    }
}

HL_PHYSICS_MODES(ShapeContactTest);

}  // namespace
}  // namespace hl::physicstest
