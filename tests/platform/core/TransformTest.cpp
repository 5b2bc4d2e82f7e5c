/*
 * Checks that a transform's local and world values agree through parents, moves and reparenting.
 * The tests build small hierarchies in the fixture's scene, change one transform and read others,
 * so what is tested is mostly how a change reaches the objects below it. Expected positions are
 * worked out by hand from yaw turns of 90 or 180 degrees and a scale of 2, and compared with a
 * small tolerance.
 */
#include <glm/gtc/epsilon.hpp>

#include "CoreTestKit.h"

namespace hl::coretest {
namespace {

using TransformTest = CoreTest;

// Compares each component on its own against eps, and prints both vectors on failure because the
// bare check would only say false.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

TEST_F(TransformTest, WorldValuesFollowTheHierarchy) {
    GameObject* p = scene.CreateGameObject("P");
    GameObject* c = scene.CreateGameObject("C", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    ExpectNear(c->transform().right(), {0, 0, -1});
    ExpectNear(c->transform().up(), {0, 1, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    c->transform().SetPosition({10, 0, 4});
    // The world offset from the parent is (0, 0, 4). Undoing the yaw turns +Z into -X, giving (-4,
    // 0, 0), and undoing the scale of 2 halves it to (-2, 0, 0).
    ExpectNear(c->transform().localPosition(), {-2, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({10, 0, 4}), {-2, 0, 0});
}

// World matrices are found again when read: every read after any move anywhere sees the
// chain as it is now, however the reads and moves interleave.
TEST_F(TransformTest, ReadsSeeEveryMoveAboveThemWhateverWasReadBetween) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* mid = scene.CreateGameObject("Mid", &root->transform());
    GameObject* leaf = scene.CreateGameObject("Leaf", &mid->transform());
    GameObject* other = scene.CreateGameObject("Other");
    mid->transform().SetLocalPosition({0, 1, 0});
    leaf->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(leaf->transform().position(), {0, 1, 1});
    other->transform().SetPosition({5, 5, 5});  // nothing to do with the leaf
    ExpectNear(leaf->transform().position(), {0, 1, 1});
    root->transform().SetPosition({10, 0, 0});
    ExpectNear(mid->transform().position(), {10, 1, 0});  // the middle read first...
    // The middle was read after the first move and the leaf was not, so the two are out of date by
    // different amounts when the leaf is read next.
    root->transform().SetPosition({20, 0, 0});
    ExpectNear(leaf->transform().position(), {20, 1, 1});  // ...then the leaf, after a move
    // Two inverses in turn, each of its own parent's current matrix.
    ExpectNear(mid->transform().InverseTransformPoint({20, 1, 1}), {0, 0, 1});
    ExpectNear(root->transform().InverseTransformPoint({20, 1, 1}), {0, 1, 1});
    root->transform().SetLocalScale({2, 2, 2});
    // Under the root's scale the middle stands at (20, 2, 0). The offset (0, 0, 2) halves to (0,
    // 0, 1).
    ExpectNear(mid->transform().InverseTransformPoint({20, 2, 2}), {0, 0, 1});
    // A new parent counts as a move of the whole subtree.
    mid->transform().SetParent(&other->transform(), false);
    // Local values are kept, so the leaf is at (5, 5, 5) + (0, 1, 0) + (0, 0, 1).
    ExpectNear(leaf->transform().position(), {5, 6, 6});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject* p = scene.CreateGameObject("P");
    p->transform().SetPosition({5, 0, 0});
    p->transform().SetLocalEulerAngles({0, 180, 0});
    GameObject* a = scene.CreateGameObject("A");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetParent(&p->transform(), true);
    ExpectNear(a->transform().position(), {1, 2, 3});
    // The offset from P is (-4, 2, 3), and a yaw of 180 flips the signs of X and Z.
    ExpectNear(a->transform().localPosition(), {4, 2, -3});

    GameObject* b = scene.CreateGameObject("B");
    b->transform().SetPosition({1, 2, 3});
    b->transform().SetParent(&p->transform(), false);
    ExpectNear(b->transform().localPosition(), {1, 2, 3});
    // Here the local values stay, so (1, 2, 3) turns into (-1, 2, -3) and P's position adds 5 to
    // X.
    ExpectNear(b->transform().position(), {4, 2, -3});

    b->transform().SetParent(nullptr, true);
    ExpectNear(b->transform().position(), {4, 2, -3});
    // An object that loses its parent joins the end of the scene's root list.
    EXPECT_EQ(scene.roots().back(), b);
}

TEST_F(TransformTest, SiblingIndexAndChildLookup) {
    GameObject* p = scene.CreateGameObject("P");
    GameObject* a = scene.CreateGameObject("A", &p->transform());
    GameObject* b = scene.CreateGameObject("B", &p->transform());
    GameObject* c = scene.CreateGameObject("C", &p->transform());
    EXPECT_EQ(c->transform().GetSiblingIndex(), 2);
    // The order goes from A, B, C to C, A, B, then to C, B, A once A is last, and to B, C, A once
    // B is moved to index 0.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(2), &a->transform());
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &b->transform());
    EXPECT_EQ(p->transform().Find("C"), &c->transform());
    EXPECT_EQ(p->transform().Find("Z"), nullptr);
    // A parent may not become its own descendant.
    p->transform().SetParent(&a->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAHiddenParentHidesTheSubtree) {
    GameObject* hidden = scene.CreateGameObject("Hidden");
    hidden->SetActive(false);
    GameObject* go = scene.CreateGameObject("Go");
    AddRecorder(go, "go");
    go->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    // No Step lies between the reparenting and this check, so OnDisable has to run inside
    // SetParent.
    EXPECT_EQ(Log().back(), "go.OnDisable");
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 0}, {0, 270, 10}, {50, 0, 0}, {10, 200, 350}};
    for (const Vector3& e : cases) {
        const Quaternion q = math::Euler(e);
        const Quaternion back = math::Euler(math::EulerAngles(q));
        // Rotations are compared instead of angles, as different angles can describe the same
        // rotation. The absolute value is needed because q and -q are the same rotation too.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

}  // namespace
}  // namespace hl::coretest
