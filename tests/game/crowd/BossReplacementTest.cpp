/*
 * Checks that a dead boss leaves the count at once and is replaced a frame later by ordinary
 * members, taken from the pool before new ones are made. The fixture loads two members and one
 * boss, starts the run, and the tests call Die, step a frame and compare the count, the lists and
 * the label.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CrowdScene.h"
#include "game/combat/PoolController.h"
#include "platform/render/TextMesh.h"

namespace hl::test {
namespace {

class BossReplacementTest : public CrowdScene {
  protected:
    // Two members and one boss at the stage of the stored boss upgrade, running.
    void LoadRunningCrowd(int bossUpgrade) {
        LoadCrowd(2, bossUpgrade, "", R"({"name": "Pool", "components": {"PoolController": {}}})");
        ASSERT_EQ(crowd().bossCharList.size(), 1u);
        crowd().StartMovement();
    }
    // Usable only while the boss lives: Die empties the list at once, and front() of an empty list
    // is undefined.
    CharacterController& boss() { return *crowd().bossCharList.front(); }
    PoolController& pool() { return *PoolController::instance; }
    std::string label() {
        return Comp<TextMesh>("PathFollower/CharacterParent/CountCanvas/Count").text;
    }
};

TEST_F(BossReplacementTest, ADeadBossIsDestroyedAndBossLevelPlusTwoMembersTakeItsPlaceAFrameLater) {
    struct Case {
        int upgrade;    // stored boss upgrade level
        int bossLevel;  // the single boss's stage
    };
    // Upgrade 4 gives a boss at level 2, so 4 members replace it: the count goes from 3 to 2 and
    // then to 6, and the label stands at 3 + 6 / 20 = 3.3.
    for (const Case c : {Case{2, 0}, Case{3, 1}, Case{4, 2}}) {
        SCOPED_TRACE(c.upgrade);
        scene.Clear();
        LoadRunningCrowd(c.upgrade);
        ASSERT_EQ(boss().bossLevel, c.bossLevel);
        ASSERT_EQ(crowd().characterCount, 3);
        // An ObjectRef turns false once its object is destroyed, where a plain pointer would
        // dangle after the step.
        ObjectRef<CharacterController> dead(&boss());

        boss().Die();
        EXPECT_EQ(crowd().characterCount, 2) << "counted out at once";
        EXPECT_TRUE(crowd().bossCharList.empty());
        Step();
        EXPECT_FALSE(dead) << "destroyed";
        EXPECT_TRUE(pool().characterPool.empty()) << "a boss is never pooled";
        const int replaced = c.bossLevel + 2;
        EXPECT_EQ(crowd().characterCount, 2 + replaced);
        ASSERT_EQ(crowd().charList.size(), static_cast<size_t>(2 + replaced));
        for (auto& m : crowd().charList) {
            ASSERT_TRUE(m);
            EXPECT_FALSE(m->isBoss);
            EXPECT_TRUE(m->fireSystemCor) << "the newcomers fire at once";
        }
        EXPECT_EQ(label(), std::to_string(2 + replaced));
        EXPECT_FLOAT_EQ(
            Get("PathFollower/CharacterParent/CountCanvas").transform().localPosition().y,
            3 + (2 + replaced) / 20.0f)
            << "no boss left to lift the label";
    }
}

TEST_F(BossReplacementTest, ReplacementsComeFromThePoolFirst) {
    LoadRunningCrowd(2);
    // A plain pointer is enough here, as an ordinary member that dies goes to the pool and is not
    // destroyed.
    CharacterController* fallen = crowd().charList.front().get();
    ASSERT_FALSE(fallen->isBoss);
    fallen->Die();
    ASSERT_EQ(pool().characterPool.size(), 1u);
    boss().Die();
    Step();
    // Three less the fallen member and the boss is one, plus two replacements: one from the pool
    // and one new.
    EXPECT_EQ(crowd().characterCount, 3);
    EXPECT_TRUE(pool().characterPool.empty());
    auto& list = crowd().charList;
    auto back =
        std::find_if(list.begin(), list.end(),
                     [&](const ObjectRef<CharacterController>& m) { return m.get() == fallen; });
    ASSERT_NE(back, list.end()) << "the pooled member came back";
    EXPECT_TRUE(fallen->gameObject()->activeSelf());
    // A reused member must have its death undone, or it would come back still marked as dead.
    EXPECT_FALSE(fallen->isDie);
    EXPECT_TRUE(fallen->fireSystemCor);
}

}  // namespace
}  // namespace hl::test
