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
    // Clips played since the last call, other than the gunfire, hits, bangs and deaths of the
    // fight.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        const auto& plays = device.plays();
        for (; heard_ < plays.size(); ++heard_) {
            const std::string& clip = plays[heard_].clip;
            if (clip.rfind("shot", 0) != 0 && clip != "hit" && clip != "zombie_death" &&
                clip != "explosion")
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
    // Zombies far away and the pack and truck gone: the counts here are the gates' alone.
    for (auto& spawner : LevelController::instance->enemySpawners)
        if (spawner) spawner->transform().SetPosition(Vector3(0, 0, 10000));
    for (const char* piece : {"ZombiePack_0", "ZombieTruck_0"}) {
        GameObject* go = scene.Find(piece);
        ASSERT_NE(go, nullptr) << piece;
        scene.Destroy(go);
    }
    Step();
    const int start = crowd->characterCount;
    ASSERT_GT(start, 1);
    GameManager::Instance->StartGame();
    EXPECT_EQ(Heard(), std::vector<std::string>{"start"});

    RunTo(15, 3);  // an idle character joins
    EXPECT_EQ(crowd->characterCount, start + 1);
    EXPECT_EQ(scene.Find("Collectable_0"), nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"join"});

    RunTo(23, 2.5f);  // through "Multiply_2"; its neighbour "Add_10" sinks with it
    const int doubled = 2 * (start + 1);
    EXPECT_EQ(crowd->characterCount, doubled);
    EXPECT_EQ(crowd->charList.size(), static_cast<size_t>(doubled));
    GameObject* group = scene.Find("GateGroup_0");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"correct"});
    EXPECT_EQ(Popup(), "+" + std::to_string(start + 1));

    RunTo(71, -2.5f);  // "Gun_2"
    EXPECT_EQ(crowd->activeGunIndex, 2);
    for (auto& m : crowd->charList) EXPECT_EQ(m->activeGunIndex, 2);
    EXPECT_LT(group->transform().position().y, -4.9f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"pickup"});
    EXPECT_EQ(Popup(), "") << "gone after its second";

    RunTo(83, 0);  // a lone "Divide_2" across the track halves the crowd
    EXPECT_EQ(crowd->characterCount, doubled / 2);
    EXPECT_EQ(crowd->charList.size(), static_cast<size_t>(doubled / 2));
    EXPECT_EQ(Heard(), std::vector<std::string>{"fail"});
    EXPECT_EQ(Popup(), "\u2212" + std::to_string(doubled - doubled / 2));

    RunTo(150, 0);  // the finish line at 150
    EXPECT_FALSE(crowd->isMoving);
    EXPECT_EQ(crowd->transform()->parent(), nullptr);
    for (auto& m : crowd->charList) EXPECT_TRUE(m->isFinishSystem);
}

}  // namespace
}  // namespace hl::test
