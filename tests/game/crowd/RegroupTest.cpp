#include <gtest/gtest.h>

#include <vector>

#include "CrowdScene.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl::test {
namespace {

constexpr const char* kGround =
    R"({"name": "Ground", "position": [0, -0.5, 0], "components": {"NavGround": {"size": [40, 1, 40]}}})";

class RegroupTest : public CrowdScene {
  protected:
    // 18 running members; the first four strayed 6 units to the sides.
    void SetUp() override {
        CrowdScene::SetUp();
        LoadCrowd(18, 1, "", kGround);
        crowd().StartMovement();
        for (int i = 0; i < 4; ++i) {
            strays.push_back(crowd().charList[i].get());
            Vector3 at(i % 2 ? 6.0f : -6.0f, 0, i < 2 ? 4.0f : -4.0f);
            strays.back()->transform()->SetPosition(at);
        }
        Step();
    }
    Vector3 centre() {
        return Get("PathFollower/CharacterParent/Collector").transform().position();
    }
    float distance(CharacterController* m) {
        return glm::length(m->transform()->position() - centre());
    }
    bool anyRegrouping() {
        for (auto& m : crowd().charList)
            if (m->isReunion) return true;
        return false;
    }
    NavMeshAgent& agent(CharacterController* m) { return *m->GetComponent<NavMeshAgent>(); }

    std::vector<CharacterController*> strays;
};

TEST_F(RegroupTest, LossesStartOneRegroupingThatWalksTheMembersBackForASecond) {
    std::vector<float> before;
    for (CharacterController* m : strays) before.push_back(distance(m));

    // Half the crowd falls at once: the first death starts the regrouping.
    std::vector<CharacterController*> fallen;
    for (int i = 9; i < 18; ++i) fallen.push_back(crowd().charList[i].get());
    for (CharacterController* m : fallen) m->Die();
    EXPECT_TRUE(crowd().isReunion);
    EXPECT_EQ(crowd().characterCount, 9);

    // It waits 18 / 90 s: the count when it started, before the losses.
    Step(9);
    EXPECT_FALSE(anyRegrouping()) << "too early for 18 members";
    for (size_t i = 0; i < strays.size(); ++i) EXPECT_NEAR(distance(strays[i]), before[i], 0.05f);
    Step(5);
    ASSERT_EQ(crowd().charList.size(), 9u);
    for (auto& m : crowd().charList) {
        EXPECT_TRUE(m->isReunion);
        EXPECT_FLOAT_EQ(agent(m.get()).speed, 4);
    }
    for (CharacterController* m : fallen) EXPECT_FALSE(m->isReunion) << "the fallen stay behind";

    // A second request while it runs starts nothing: a late gate's member is left alone.
    crowd().CheckReunion();
    crowd().CharacterSpawn(1, false);
    Step(12);
    ASSERT_EQ(crowd().charList.size(), 10u);
    EXPECT_FALSE(crowd().charList.back()->isReunion);

    // The members head for the collector, wherever the crowd is steered.
    crowdT().SetLocalPosition(Vector3(2, 0, 0));
    Step();
    for (CharacterController* m : strays) {
        Vector3 goal = agent(m).destination;
        EXPECT_NEAR(glm::length(Vector3(goal.x, 0, goal.z) - Vector3(2, 0, 0)), 0, 0.05f);
    }

    Step(60 - 13);  // to the end of the second
    EXPECT_FALSE(anyRegrouping());
    EXPECT_FALSE(crowd().isReunion);
    for (size_t i = 0; i < strays.size(); ++i) {
        CharacterController* m = strays[i];
        EXPECT_LT(distance(m), before[i] - 2) << "stray " << i << " walked back";
        EXPECT_FLOAT_EQ(agent(m).speed, 3.5f);
        EXPECT_FALSE(agent(m).hasPath);
    }
    std::vector<Vector3> stopped;
    for (CharacterController* m : strays) stopped.push_back(m->transform()->position());
    Step(20);
    for (size_t i = 0; i < strays.size(); ++i)
        EXPECT_NEAR(glm::length(strays[i]->transform()->position() - stopped[i]), 0, 0.2f)
            << "stops with the regrouping";

    // Over: the next loss regroups again.
    crowd().charList.front()->Die();
    EXPECT_TRUE(crowd().isReunion);
}

}  // namespace
}  // namespace hl::test
