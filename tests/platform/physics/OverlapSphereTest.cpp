#include "PhysicsTestKit.h"
#include "platform/core/Layers.h"

namespace hl::physicstest {
namespace {

using OverlapSphereTest = PhysicsTest;

std::vector<std::string> NamesOf(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name);
    return out;
}

TEST_P(OverlapSphereTest, FindsCollidersOnTheMaskedLayersInCreationOrder) {
    const int enemy = LayerMask::NameToLayer("Enemy");
    const int character = LayerMask::NameToLayer("Character");
    // Made far ones first and near ones last, so creation order is not distance order.
    Sphere(Make("Far", {10, 0, 0}, enemy), 0.5f, false);
    Sphere(Make("A", {1.5f, 0, 0}, enemy), 0.5f, true);
    Box(Make("B", {-1, 0, 0}, character), {1, 1, 1}, false);
    Body(Make("C", {0, 0.5f, 0}, enemy), true)->gameObject()->AddComponent<CapsuleCollider>();
    Sphere(Make("Other", {0, 0, 0}), 1, false);
    Box(Make("Edge", {0, 0, 2.45f}, enemy), {1, 1, 1}, false);  // near face at 1.95
    GameObject* big = Make("Big", {3, 0, 0}, enemy);
    big->transform().SetLocalScale({3, 3, 3});
    Sphere(big, 0.5f, false);  // radius 1.5 once scaled: reaches 1.5
    Step();

    const int both = LayerMask::GetMask({"Enemy", "Character"});
    EXPECT_EQ(NamesOf(world().OverlapSphere({0, 0, 0}, 2, both)),
              (std::vector<std::string>{"A", "B", "C", "Edge", "Big"}));
    EXPECT_EQ(NamesOf(world().OverlapSphere({0, 0, 0}, 2, 1 << character)),
              (std::vector<std::string>{"B"}));
    EXPECT_EQ(NamesOf(world().OverlapSphere({0, 0, 0}, 2, -1)),
              (std::vector<std::string>{"A", "B", "C", "Other", "Edge", "Big"}));

    // Hidden and disabled colliders are out; a collider moved since the step counts where it is.
    scene.Find("A")->SetActive(false);
    scene.Find("B")->GetComponent<BoxCollider>()->SetEnabled(false);
    scene.Find("Far")->transform().SetPosition({0, -2.2f, 0});
    EXPECT_EQ(NamesOf(world().OverlapSphere({0, 0, 0}, 2, both)),
              (std::vector<std::string>{"Far", "C", "Edge", "Big"}));
    EXPECT_EQ(NamesOf(world().OverlapSphere({0, 0, 0}, 2, both)),
              NamesOf(world().OverlapSphere({0, 0, 0}, 2, both)));
}

HL_PHYSICS_MODES(OverlapSphereTest);

}  // namespace
}  // namespace hl::physicstest
