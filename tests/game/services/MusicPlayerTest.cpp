// The background music as the game ships it: its clip, and its loop in the game scene following
// the sound setting and the pause across a level change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/flow/SaveKeys.h"
#include "game/meta/PauseMenu.h"
#include "game/meta/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/SaveStore.h"
#include "support/GameServicesFixture.h"

namespace hl::test {
namespace {

double Db(double level) {
    return 20 * std::log10(std::max(level, 1e-9) / 32768.0);
}

// The sample after the last is the first: where the loop wraps, the wave must go on as it does
// everywhere else. The second difference (how far a sample strays from the line through the two
// before it) is what a click makes large.
TEST(MusicClipTest, LoopsWithoutASeamAndSitsWellUnderTheEffects) {
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::Load(SourcePath("data/audio/music.wav"), clip, error)) << error;
    ASSERT_EQ(clip.channels, 1);
    EXPECT_GE(clip.length(), 16.0);
    EXPECT_LE(clip.length(), 32.0);

    const std::vector<int16_t>& s = clip.samples;
    const size_t n = s.size();
    auto stray = [&](size_t i) {  // of sample i, taken round the loop
        const int a = s[(i + n - 2) % n], b = s[(i + n - 1) % n], c = s[i % n];
        return std::abs(c - 2 * b + a);
    };
    std::vector<int> strays;
    for (size_t i = 2; i < n; ++i) strays.push_back(stray(i));
    std::nth_element(strays.begin(), strays.begin() + strays.size() * 99 / 100, strays.end());
    const int usual = strays[strays.size() * 99 / 100];
    EXPECT_LE(stray(0), usual);
    EXPECT_LE(stray(1), usual);

    double sum = 0;
    int peak = 0;
    for (int16_t v : s) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    const double rms = Db(std::sqrt(sum / static_cast<double>(n)));
    EXPECT_GT(rms, -28) << "heard between the effects";
    EXPECT_LT(rms, -22);
    EXPECT_LT(Db(peak), -16) << "a big fight's effects peak near -3 dBFS: together under -1 dBFS";
}

class MusicPlayerTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
        LoadGameSceneWithReloads();
    }

    // The music's loop: "playing", "paused" or "none", and its number.
    std::string Music(int* number = nullptr) const {
        for (const auto& [n, loop] : host->nullAudio()->loops()) {
            if (loop.clip != "music") continue;
            if (number) *number = n;
            return loop.paused ? "paused" : "playing";
        }
        return "none";
    }
};

TEST_F(MusicPlayerTest, FollowsTheSoundSettingAndThePauseAndPlaysOnIntoTheNextLevel) {
    Step();
    ASSERT_EQ(Music(), "playing") << "a first run switches the sound on";

    UIManager::Instance->SoundValue(false);  // the settings panel's sound button
    Step();
    EXPECT_EQ(Music(), "none") << "stopped on the frame the sound goes off";
    for (int value : {2, -1}) {
        SaveStore::SetInt(SaveKeys::Sound, value);
        Step();
        EXPECT_EQ(Music(), "none") << value;
    }
    SaveStore::DeleteKey(SaveKeys::Sound);
    Step();
    EXPECT_EQ(Music(), "none") << "absent";
    UIManager::Instance->SoundValue(true);
    Step();
    EXPECT_EQ(Music(), "playing");

    PauseMenu::Instance->Pause();
    Step(3);
    EXPECT_EQ(Music(), "paused");
    PauseMenu::Instance->Resume();
    Step();
    int before = -1;
    EXPECT_EQ(Music(&before), "playing");

    const int started = host->nullAudio()->loopsStarted();
    SceneManager::LoadScene(1);  // what a level's end does
    Step(5);
    ASSERT_EQ(reloads, 1);
    int after = -2;
    EXPECT_EQ(Music(&after), "playing");
    EXPECT_EQ(after, before) << "the same loop, not a new one";
    EXPECT_EQ(host->nullAudio()->loopsStarted(), started);
    std::vector<std::string> changes;
    for (const Json& e : Events("audio"))
        if (e.contains("loop")) changes.push_back(e["loop"].get<std::string>());
    EXPECT_EQ(changes, (std::vector<std::string>{"start", "stop", "start", "pause", "resume"}));
}

}  // namespace
}  // namespace hl::test
