// The first level of the game scene run through its gates, pickup and finish line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrowdFixture.h"
#include "game/combat/CharacterController.h"
#include "game/crowd/CharacterParent.h"
#include "game/crowd/PathFollower.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/render/TextMesh.h"

namespace hl::test {
namespace {

class TrackInGameSceneTest : public CrowdStoreFixture {
  protected:
    void SetUp() override {
        CrowdStoreFixture::SetUp();
        DataErrors errors;
        ASSERT_TRUE(clips.LoadFolder(SourcePath("data/audio"), errors));
        Audio::Install(&device, &clips);
        SaveStore::SetInt(SaveKeys::Sound, 1);
    }
    void TearDown() override {
        Audio::Install(nullptr, nullptr);
        CrowdStoreFixture::TearDown();
    }
    void LoadGame() { LoadShippedScene(10); }
    // Clips played since the last call, other than the gunfire, hits and deaths of the fight.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        const auto& plays = device.plays();
        for (; heard_ < plays.size(); ++heard_) {
            const std::string& clip = plays[heard_].clip;
            if (clip.rfind("shot", 0) != 0 && clip != "hit" && clip != "zombie_death")
                out.push_back(clip);
        }
        return out;
    }
    // The label a gate floats up, riding along with the crowd.
    std::string Popup() const {
        std::string text;
        scene.ForEachObject([&](GameObject& go) {
            const TextMesh* label = go.GetComponent<TextMesh>();
            Transform* parent = go.transform().parent();
            if (label && parent && parent->gameObject()->name == "PathFollower") text = label->text;
        });
        return text;
    }
    // Runs until the follower has travelled past distance, steering the crowd to x.
    void RunTo(float distance, float x) {
        PathFollower* follower = PathFollower::instance.get();
        ASSERT_NE(follower, nullptr);
        for (int i = 0; i < 60 * 60 && follower->distanceTravelled < distance; ++i) {
            if (!CharacterParent::instance->isMoving) break;
            Transform& t = *CharacterParent::instance->transform();
            t.SetLocalPosition(Vector3(x, t.localPosition().y, t.localPosition().z));
            Step();
        }
        Step(2);
    }

    NullAudioDevice device;
    AudioLibrary clips;
    size_t heard_ = 0;
};

TEST_F(TrackInGameSceneTest, GatesPickupAndFinishOfTheFirstLevel) {
    LoadGame();
    CharacterParent* crowd = CharacterParent::instance.get();
    ASSERT_NE(crowd, nullptr);
    crowd->CharacterSpawn(4, true);  // a few more than a first run's one
    // Zombies far away: the counts here are the gates' alone.
    for (auto& spawner : LevelController::instance->enemySpawners)
        if (spawner) spawner->transform().SetPosition(Vector3(0, 0, 10000));
    Step();
    const int start = crowd->characterCount;
    ASSERT_GT(start, 1);
    GameManager::Instance->StartGame();
    EXPECT_EQ(Heard(), std::vector<std::string>{"start"});

    RunTo(28, 2.5f);  // through "Multiply_2"; its neighbour "Add_10" sinks with it
    EXPECT_EQ(crowd->characterCount, start * 2);
    EXPECT_EQ(crowd->charList.size(), static_cast<size_t>(start * 2));
    GameObject* group = scene.Find("GateGroup_0");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"correct"});
    EXPECT_EQ(Popup(), "+" + std::to_string(start));

    RunTo(35, 0);
    RunTo(45, 3);  // an idle character joins
    EXPECT_EQ(crowd->characterCount, start * 2 + 1);
    EXPECT_EQ(scene.Find("Collectable_0"), nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"join"});
    EXPECT_EQ(Popup(), "") << "gone after its second";

    RunTo(58, -2.5f);  // "Gun_1"
    EXPECT_EQ(crowd->activeGunIndex, 1);
    for (auto& m : crowd->charList) EXPECT_EQ(m->activeGunIndex, 1);
    EXPECT_LT(group->transform().position().y, -4.9f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"pickup"});

    RunTo(78, -2.5f);  // "Divide_2" halves the crowd again, the odd one out going
    EXPECT_EQ(crowd->characterCount, start);
    EXPECT_EQ(crowd->charList.size(), static_cast<size_t>(start));
    EXPECT_EQ(Heard(), std::vector<std::string>{"fail"});
    EXPECT_EQ(Popup(), "\u2212" + std::to_string(start + 1));

    RunTo(150, 0);  // the finish line at 150
    EXPECT_FALSE(crowd->isMoving);
    EXPECT_EQ(crowd->transform()->parent(), nullptr);
    for (auto& m : crowd->charList) EXPECT_TRUE(m->isFinishSystem);
}

}  // namespace
}  // namespace hl::test
