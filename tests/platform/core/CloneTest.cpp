/*
 * Clones templates with Scene::Instantiate and checks what the copy takes over, what it points to
 * and when it wakes. The templates sit in a second Scene made with `true`, where nothing is woken,
 * and the copies go into the fixture's scene. Linker holds the references to follow, and Recorder
 * writes its callbacks to the shared log.
 */
#include "CoreTestKit.h"

namespace hl::coretest {
namespace {

using CloneTest = CoreTest;

TEST_F(CloneTest, CloneCopiesFieldsAndRemapsReferencesInsideTheTree) {
    Scene assets(true);
    GameObject* outside = scene.CreateGameObject("Outside");
    GameObject* root = assets.CreateGameObject("Zombie");
    root->tag = "Enemy";
    root->layer = 8;
    GameObject* body = assets.CreateGameObject("Body", &root->transform());
    body->transform().SetLocalPosition({0, 1, 0});
    auto* rec = body->AddComponent<Recorder>();
    rec->label = "body";
    auto* link = root->AddComponent<Linker>();
    link->other = body;
    link->recorder = rec;
    // One entry for each case: a child, an object outside the tree and the root itself. The first
    // and last must turn into their copies, in the same order.
    link->list = {body, outside, root};
    link->value = 7;

    GameObject* clone = scene.Instantiate(*root, Vector3(5, 0, 0), math::Identity());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Zombie") << "clones keep the exact name";
    EXPECT_EQ(clone->tag, "Enemy");
    EXPECT_EQ(clone->layer, 8);
    auto* cl = clone->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    GameObject* cbody = clone->transform().Find("Body")->gameObject();
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(cl->other.get(), cbody);
    EXPECT_EQ(cl->recorder.get(), cbody->GetComponent<Recorder>());
    ASSERT_EQ(cl->list.size(), 3u);
    EXPECT_EQ(cl->list[0].get(), cbody);
    EXPECT_EQ(cl->list[1].get(), outside) << "references out of the tree stay";
    EXPECT_EQ(cl->list[2].get(), clone);
    EXPECT_EQ(cbody->GetComponent<Recorder>()->label, "body");
    // The root's (5, 0, 0) plus the child's local (0, 1, 0) gives (5, 1, 0).
    EXPECT_FLOAT_EQ(cbody->transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(cbody->transform().position().y, 1.0f);
    EXPECT_EQ(link->other.get(), body) << "the template is untouched";
}

TEST_F(CloneTest, CloneIntoAParentKeepsLocalValuesAndInactiveClonesSleep) {
    Scene assets(true);
    GameObject* t = assets.CreateGameObject("Bullet");
    t->transform().SetLocalPosition({1, 0, 0});
    t->AddComponent<Recorder>()->label = "b";
    t->SetActive(false);
    GameObject* parent = scene.CreateGameObject("Pool");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* c = scene.Instantiate(*t, &parent->transform());
    EXPECT_FLOAT_EQ(c->transform().position().x, 11.0f);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(Log().empty());
    // The label was copied before this first wake, so the entries say b and not Bullet.
    c->SetActive(true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
}

TEST_F(CloneTest, LiveObjectCountReturnsToItsStartAfterCloneAndDestroy) {
    Scene assets(true);
    GameObject* t = assets.CreateGameObject("T");
    for (int i = 0; i < 4; ++i) assets.CreateGameObject("c", &t->transform());
    const size_t before = Object::LiveCount();
    for (int i = 0; i < 50; ++i) scene.Destroy(scene.Instantiate(*t));
    // Destroy only queues the 50 clones; they leave the count at the end of this frame.
    Step();
    EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace hl::coretest
