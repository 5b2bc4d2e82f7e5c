// Traps placed as level items in the game scene, met by the crowd in play.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "PropsScene.h"
#include "game/crowd/CharacterParent.h"
#include "game/crowd/PathFollower.h"
#include "game/flow/GameManager.h"
#include "game/props/FirewallSystem.h"
#include "game/props/MetalBall.h"
#include "game/props/PlatformButton.h"
#include "game/props/PoolSystem.h"
#include "platform/data/SceneDocument.h"

namespace hl::test {
namespace {

class TrapsInPlayTest : public PropsScene {
  protected:
    // The game scene with its levels swapped for one trap level.
    bool LoadGame() {
        const std::string file = std::string(HORDELINE_SOURCE_DIR) + "/data/scenes/game.json";
        DataErrors errors;
        auto doc = SceneDocument::Read(file, errors);
        if (!doc) {
            ADD_FAILURE() << Describe(errors);
            return false;
        }
        std::vector<std::string> files;
        for (const std::string& f : doc->TemplateFiles())
            if (f.find("/levels/") == std::string::npos) files.push_back(f);
        files.push_back(std::string(HORDELINE_SOURCE_DIR) +
                        "/tests/game/props/data/trap_level.json");
        if (!LoadTemplates(files)) return false;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::regex levels(R"("levels": \[[^\]]*\])");
        std::string scene = text.str();
        if (!std::regex_search(scene, levels)) {
            ADD_FAILURE() << "the game scene lists no levels";
            return false;
        }
        scene = std::regex_replace(scene, levels, R"("levels": [{"template": "Level_1"}])");
        if (!Load(scene, file)) return false;
        Step(10);
        return true;
    }
    // Runs until the crowd has travelled past `distance`, held at lateral x.
    void RunTo(float distance, float x) {
        PathFollower* follower = PathFollower::instance.get();
        ASSERT_NE(follower, nullptr);
        for (int i = 0; i < 60 * 60 && follower->distanceTravelled < distance; ++i) {
            if (!CharacterParent::instance || !CharacterParent::instance->isMoving) break;
            Transform& t = *CharacterParent::instance->transform();
            t.SetLocalPosition(Vector3(x, t.localPosition().y, t.localPosition().z));
            Step();
        }
    }
    GameObject& Prop(std::string_view name) {
        GameObject* go = scene.Find(name);
        if (!go) ADD_FAILURE() << "no prop " << name;
        return *go;
    }
};

TEST_F(TrapsInPlayTest, CrowdOpensThePitSwitchesOnTheFireAndReleasesTheBall) {
    ASSERT_TRUE(LoadGame());
    GameManager::Instance->StartGame();
    PoolSystem& pit = Comp<PoolSystem>(Prop("LavaPit_0"), "");
    EXPECT_EQ(pit.maxDropCount, 3);  // the level's value
    FirewallSystem& fire = Comp<FirewallSystem>(Prop("FireWallTrap_0"), "");
    GameObject& ball = *Child(Prop("MetalBallTrap_0"), "Ball").gameObject();

    EXPECT_FALSE(ball.activeSelf());
    RunTo(102, 2.5f);
    ASSERT_TRUE(ball.activeSelf());
    const float z = ball.transform().position().z;
    const int count = CharacterParent::instance->characterCount;
    RunTo(106, 2.5f);
    EXPECT_LT(ball.transform().position().z, z);  // rolling back at the crowd
    RunTo(130, 2.5f);
    EXPECT_EQ(CharacterParent::instance->characterCount, count);  // steered clear of its lane

    RunTo(140, 0);
    EXPECT_FALSE(fire.isEnabled);
    RunTo(148, 0);
    EXPECT_TRUE(fire.isEnabled);
    EXPECT_FALSE(scene.FindGameObjectsWithTag("FireGround").empty());

    RunTo(175, 0);
    EXPECT_FALSE(pit.isOpened);
    RunTo(181, 0);
    ASSERT_TRUE(pit.isOpened);
    // Zombies running at the crowd through the open pit, the crowd holding its fire: three fall,
    // the pit closes under the third, the fourth runs on over the doors.
    CharacterParent::instance->StopFireSystem();
    StepSeconds(1);  // the last bullets land
    ASSERT_TRUE(pit.isOpened);
    const Vector3 at = pit.transform()->position();
    std::vector<Enemy*> zombies;
    for (int i = 0; i < 4; ++i)
        zombies.push_back(&Zombie(at + Vector3(0, 0, 2.2f + 1.6f * i), 180, 7));
    StepSeconds(1.2f);
    EXPECT_EQ(pit.currentDropCount, 3);
    EXPECT_FALSE(pit.isOpened);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(zombies[i]->isDie) << i;
    // The fourth crossed the doors (to meet the crowd on the far side), never falling.
    EXPECT_LT(zombies[3]->transform()->position().z, at.z);
    EXPECT_NEAR(zombies[3]->transform()->position().y, 0, 0.01f);
}

}  // namespace
}  // namespace hl::test
