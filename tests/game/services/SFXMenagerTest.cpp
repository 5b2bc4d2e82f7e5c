/*
 * Checks which clip each sound operation sends to the audio device, and that nothing is sent
 * unless the saved sound setting is 1. The tests load either the small services scene or the
 * game's own scene, call the manager through its static instance, and read back the clip names and
 * start times that the headless device has recorded. That record grows through a test, so silence
 * shows as a size that stays put. A scene has to be loaded before the instance is used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ServicesScene.h"
#include "game/flow/SaveKeys.h"
#include "game/services/SFXMenager.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace hl::test {
namespace {

class SFXMenagerTest : public ServicesScene {
  protected:
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : host->nullAudio()->plays()) out.push_back(p.clip);
        return out;
    }
    // Calls the four operations in the order the first test expects their clips. The services
    // scene's list has "coin" at index 3, between "win" and "car_crash", so a crash sound that
    // took the index after the winner's would show up as the wrong clip.
    void PlayEach() {
        SFXMenager& sfx = *SFXMenager::instance;
        sfx.PlayCorrectSound();
        sfx.PlayFailSound();
        sfx.PlayWinnerSound();
        sfx.PlayCarCrashSound();
    }
};

TEST_F(SFXMenagerTest, EachOperationPlaysItsClipByIndexOnlyWhileSoundIsOne) {
    LoadGame();  // the first run switches the sound on
    ASSERT_NE(host->nullAudio(), nullptr);
    PlayEach();
    EXPECT_EQ(Played(), (std::vector<std::string>{"correct", "fail", "win", "car_crash"}));

    const size_t before = Played().size();
    for (int value : {0, 2, -1}) {
        SaveStore::SetInt(SaveKeys::Sound, value);
        PlayEach();
    }
    // An absent key must count as off here too. No frame runs between the deletion and the calls,
    // so each operation has to go by the store as it is now.
    SaveStore::DeleteKey(SaveKeys::Sound);
    PlayEach();
    EXPECT_EQ(Played().size(), before) << "sound off: absent, 0 or anything but 1";
}

TEST_F(SFXMenagerTest, TheGameSceneHasAClipInDataForEveryOperationAndSilenceWithSoundOff) {
    LoadGameScene(false);
    ASSERT_NE(host->nullAudio(), nullptr);
    using Play = void (SFXMenager::*)();
    // The sixteen clips all differ, and so do the shots further down. That lets them start in one
    // frame, since the limits on repeated plays are kept per clip.
    const struct {
        Play play;
        const char* clip;
    } cases[] = {
        {&SFXMenager::PlayCorrectSound, "correct"},
        {&SFXMenager::PlayFailSound, "fail"},
        {&SFXMenager::PlayWinnerSound, "win"},
        {&SFXMenager::PlayCarCrashSound, "car_crash"},
        {&SFXMenager::PlayClickSound, "click"},
        {&SFXMenager::PlayLevelStartSound, "start"},
        {&SFXMenager::PlayLevelFailSound, "lose"},
        {&SFXMenager::PlayHitSound, "hit"},
        {&SFXMenager::PlayZombieDeathSound, "zombie_death"},
        {&SFXMenager::PlayExplosionSound, "explosion"},
        {&SFXMenager::PlayPickupSound, "pickup"},
        {&SFXMenager::PlayJoinSound, "join"},
        {&SFXMenager::PlayTrapDeathSound, "trap"},
        {&SFXMenager::PlayCoinSound, "coin"},
        {&SFXMenager::PlayPayoutSound, "coins"},
        {&SFXMenager::PlayRefusalSound, "refuse"},
    };
    SFXMenager& sfx = *SFXMenager::instance;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        (sfx.*c.play)();
        expected.push_back(c.clip);
    }
    // The loop also tries the index below zero and the one past the last gun. The expected list
    // gives each shot clip once, so those two calls must add nothing to it.
    for (int gun = -1; gun <= SFXMenager::kShotCount; ++gun) sfx.PlayShotSound(gun);
    for (const char* clip :
         {"shot", "shot_shotgun", "shot_launcher", "shot_uzi", "shot_lava", "shot_throw",
          "shot_shuriken", "shot_flamer", "shot_kunai", "shot_sniper"})
        expected.push_back(clip);
    EXPECT_EQ(Played(), expected) << "each clip is in data/audio: an unknown one plays nothing";

    // Ten frames are 1/6 s, well past the 1/30 s between shots, so a shot refused for coming too
    // soon is not what keeps the count unchanged below.
    Step(10);
    SaveStore::SetInt(SaveKeys::Sound, 0);
    for (const auto& c : cases) (sfx.*c.play)();
    for (int gun = 0; gun < SFXMenager::kShotCount; ++gun) sfx.PlayShotSound(gun);
    EXPECT_EQ(Played().size(), expected.size());
}

TEST_F(SFXMenagerTest, TheGameSceneKeepsABigCrowdsGunfireToAFewVoices) {
    LoadGameScene(false);
    SFXMenager& sfx = *SFXMenager::instance;
    // Two hundred members firing their pistols every frame for a second.
    for (int frame = 0; frame < 60; ++frame) {
        for (int member = 0; member < 200; ++member) sfx.PlayShotSound(0);
        Step();
    }
    // One start every 1/30 s is every second frame, so 12,000 calls in 60 frames come to about 30
    // plays.
    const auto& plays = host->nullAudio()->plays();
    int shots = 0;
    for (const auto& p : plays) shots += p.clip == "shot";
    EXPECT_GE(shots, 10) << "still a steady fire";
    EXPECT_LE(shots, 34) << "no more than one start every 1/30 s";
    // The number of voices can rise only when a play starts, so looking at each start time covers
    // the peaks.
    for (const auto& p : plays) EXPECT_LE(host->nullAudio()->VoicesAt(p.time), 3);
}

TEST_F(SFXMenagerTest, PlaysInQuickSuccessionOverlap) {
    LoadGame();
    SFXMenager::instance->PlayWinnerSound();
    Step(2);
    SFXMenager::instance->PlayWinnerSound();
    const double now = Time::timeD;
    EXPECT_EQ(host->nullAudio()->VoicesAt(now), 2);
}

TEST_F(SFXMenagerTest, ASecondManagerLeavesTheFirstRegistered) {
    LoadGame();
    SFXMenager* first = SFXMenager::instance;
    GameObject* copy = scene.Instantiate(*scene.Find("SFXMenager"));
    ASSERT_NE(copy->GetComponent<SFXMenager>(), first);
    EXPECT_EQ(SFXMenager::instance.get(), first);

    // A new scene load registers its own.
    Reload();
    // The static outlives the cleared scene, so the new manager has to take over from one that no
    // longer exists.
    ASSERT_TRUE(SFXMenager::instance);
    EXPECT_EQ(SFXMenager::instance->gameObject(), scene.Find("SFXMenager"));
}

TEST_F(SFXMenagerTest, AShortListOrNoSourcePlaysNothing) {
    LoadGame();
    SFXMenager& sfx = *SFXMenager::instance;
    // Three entries leave indices 0 to 2, so the crash clip at index 4 is out of range. The
    // winner's clip at index 2 is still there, which leaves the missing source as the only reason
    // for its silence.
    sfx.SoundList.resize(3);
    sfx.PlayCarCrashSound();
    sfx.SFXSource = ObjectRef<AudioSource>();
    sfx.PlayWinnerSound();
    EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace hl::test
