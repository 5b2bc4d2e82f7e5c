/*
 * Checks the pools as queues of hidden objects waiting for reuse. The tests push objects straight
 * into the public lists and take them back through the Get methods, which remove what they return,
 * so the order of calls matters. An empty list, an unknown type and a destroyed entry are covered
 * as well.
 */
#include <gtest/gtest.h>

#include "CombatScene.h"

namespace hl::test {
namespace {

class PoolTest : public CombatScene {
  protected:
    void SetUp() override {
        CombatScene::SetUp();
        ASSERT_TRUE(LoadCombat());
    }
    // Does what retiring an object amounts to here: it joins the back of the list and is hidden,
    // while the scene still holds it.
    GameObject* Retire(std::vector<ObjectRef<GameObject>>& list, const char* name) {
        GameObject* go = scene.CreateGameObject(name);
        list.push_back(go);
        go->SetActive(false);
        return go;
    }
};

TEST_F(PoolTest, StartsEmptyWithItsFixedNumberOfLists) {
    Step();
    for (auto& list : pool().bulletPool) EXPECT_TRUE(list.empty());
    for (auto& list : pool().bulletExplosionPool) EXPECT_TRUE(list.empty());
    for (auto& list : pool().zombiePool) EXPECT_TRUE(list.empty());
    EXPECT_TRUE(pool().characterPool.empty());
    // Bullets and their explosions have types 0 to 9, zombies 0 to 5.
    for (int type = 0; type < 10; ++type) {
        EXPECT_EQ(pool().GetBullet(type), nullptr);
        EXPECT_EQ(pool().GetBulletExplosion(type), nullptr);
    }
    for (int type = 0; type < 6; ++type) EXPECT_EQ(pool().GetZombie(type), nullptr);
    EXPECT_EQ(pool().GetCharacter(), nullptr);
}

TEST_F(PoolTest, HandsOutTheOldestFirstAndThenNone) {
    GameObject* a = Retire(pool().bulletPool[4], "A");
    GameObject* b = Retire(pool().bulletPool[4], "B");
    GameObject* c = Retire(pool().bulletPool[4], "C");
    EXPECT_EQ(pool().GetBullet(4), a);
    EXPECT_EQ(pool().GetBullet(4), b);
    // D joins while C is still waiting and must come out after it.
    GameObject* d = Retire(pool().bulletPool[4], "D");
    EXPECT_EQ(pool().GetBullet(4), c);
    EXPECT_EQ(pool().GetBullet(4), d);
    EXPECT_EQ(pool().GetBullet(4), nullptr);
    EXPECT_FALSE(a->activeSelf()) << "taking does not show it: the taker does";

    GameObject* m = Retire(pool().characterPool, "M");
    GameObject* n = Retire(pool().characterPool, "N");
    EXPECT_EQ(pool().GetCharacter(), m);
    EXPECT_EQ(pool().GetCharacter(), n);
    EXPECT_EQ(pool().GetCharacter(), nullptr);
}

TEST_F(PoolTest, KeepsKindsAndTypesApart) {
    GameObject* bullet = Retire(pool().bulletPool[6], "Bullet");
    GameObject* effect = Retire(pool().bulletExplosionPool[6], "Effect");
    GameObject* zombie = Retire(pool().zombiePool[2], "Zombie");
    // The neighbours of type 6 and both ends of the range.
    for (int type : {0, 5, 7, 9}) {
        EXPECT_EQ(pool().GetBullet(type), nullptr);
        EXPECT_EQ(pool().GetBulletExplosion(type), nullptr);
    }
    EXPECT_EQ(pool().GetZombie(5), nullptr);
    EXPECT_EQ(pool().GetZombie(6), nullptr) << "no such list";
    EXPECT_EQ(pool().GetBullet(10), nullptr) << "no such list";
    EXPECT_EQ(pool().GetBulletExplosion(6), effect);
    EXPECT_EQ(pool().GetBullet(6), bullet);
    EXPECT_EQ(pool().GetZombie(2), zombie);
}

TEST_F(PoolTest, SkipsAnEntryWhoseObjectWasDestroyed) {
    GameObject* gone = Retire(pool().bulletPool[1], "Gone");
    GameObject* kept = Retire(pool().bulletPool[1], "Kept");
    scene.Destroy(gone);
    // After this step the first entry refers to nothing. GetBullet must pass over it to Kept
    // instead of returning null for it.
    Step();
    EXPECT_EQ(pool().GetBullet(1), kept);
    EXPECT_EQ(pool().GetBullet(1), nullptr);
}

}  // namespace
}  // namespace hl::test
