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
    SaveStore::DeleteKey(SaveKeys::Sound);
    PlayEach();
    EXPECT_EQ(Played().size(), before) << "sound off: absent, 0 or anything but 1";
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
    ASSERT_TRUE(SFXMenager::instance);
    EXPECT_EQ(SFXMenager::instance->gameObject(), scene.Find("SFXMenager"));
}

TEST_F(SFXMenagerTest, AShortListOrNoSourcePlaysNothing) {
    LoadGame();
    SFXMenager& sfx = *SFXMenager::instance;
    sfx.SoundList.resize(3);
    sfx.PlayCarCrashSound();
    sfx.SFXSource = ObjectRef<AudioSource>();
    sfx.PlayWinnerSound();
    EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace hl::test
