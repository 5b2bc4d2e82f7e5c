/*
 * Checks how audio sources play one-shots and loops through the globally installed device and clip
 * library. The fixture installs a headless device that keeps its plays and loops in memory and
 * reports them to an events log, so a test can compare what sounded with what was logged. Time
 * moves only with Step(), at 60 frames a second, which makes overlaps and intervals exact.
 * One-shots are judged by their start times and clip lengths, while loops belong to the device and
 * are found by clip name.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/VoiceLimiter.h"
#include "platform/core/TypeInfo.h"
#include "platform/services/EventsLog.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

// A silent clip, since only its name and length matter here. At 1000 samples a second, 0.5 s is
// 500 samples.
AudioClip Tone(const char* name, double seconds) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 1000;
    clip.samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return clip;
}

class AudioSourceTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAudioTypes(TypeRegistry::Get());
        clips.Add(Tone("win", 0.5));
        clips.Add(Tone("click", 0.03));
        Audio::Install(&device, &clips);
    }
    void TearDown() override {
        // The installed pointers lead to members of this fixture, so they are withdrawn before
        // those members are destroyed. Otherwise the next test would start with dangling ones.
        Audio::Install(nullptr, nullptr);
        SceneFixture::TearDown();
    }

    // Declared before the device, whose callbacks write to it, so that it is also destroyed after
    // the device.
    EventsLog log;
    NullAudioDevice device{[this](const std::string& clip, float volume) {
                               log.Write("audio", Json{{"clip", clip}, {"volume", volume}});
                           },
                           [this](const std::string& clip, float, const char* change) {
                               log.Write("loop", Json{{"clip", clip}, {"change", change}});
                           }};
    AudioLibrary clips;
};

TEST_F(AudioSourceTest, OneShotsOverlapInsteadOfCuttingEachOtherOff) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Sfx",
        "components": {"AudioSource": {"clip": "win", "volume": 0.5}}}]})"));
    auto* source = scene.Find("Sfx")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    Step();
    source->PlayOneShot("win");
    Step(3);
    source->PlayOneShot("win", 0.5f);
    source->PlayOneShot("click");
    // A reference to the device's own list, so the size check at the end of the test sees later
    // plays as well.
    const auto& plays = device.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "win");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f) << "the source's volume scales each play";
    EXPECT_EQ(plays[1].frame, plays[0].frame + 3);
    // The wins start at 0 and 0.05 s and last until 0.5 and 0.55 s; the click runs from 0.05 to
    // 0.08 s. That gives three voices at 0.05 s, two at 0.15 s and none at 0.6 s.
    EXPECT_EQ(device.VoicesAt(plays[1].time), 3) << "the first win still sounds";
    EXPECT_EQ(device.VoicesAt(plays[1].time + 0.1), 2) << "the click is over";
    EXPECT_EQ(device.VoicesAt(plays[0].time + 0.6), 0);
    EXPECT_EQ(log.Lines().size(), 3u);

    // The muted Play() is dropped, not held back until the mute ends: only the second call brings
    // the count from three to four.
    source->mute = true;
    source->Play();
    source->mute = false;
    source->Play();
    EXPECT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays.back().clip, "win");
}

TEST_F(AudioSourceTest, EventListsCanPlayAClipAndUnknownClipsAreReportedOnce) {
    const TypeInfo* type = TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    int oneArgument = 0;
    for (const auto& m : type->methods)
        if (m.name == "PlayOneShot" && m.params.size() == 1) ++oneArgument;
    EXPECT_EQ(oneArgument, 1) << "scene event lists pass one argument";

    AudioSource* source = scene.CreateGameObject("S")->AddComponent<AudioSource>();
    testing::internal::CaptureStderr();
    source->PlayOneShot("nope");
    source->PlayOneShot("nope");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(device.plays().empty());
    EXPECT_NE(printed.find("no clip named 'nope'"), std::string::npos) << printed;
    // The second search begins one character after the first match, so finding nothing means the
    // message was printed once for two calls.
    const size_t first = printed.find("no clip named");
    EXPECT_EQ(printed.find("no clip named", first + 1), std::string::npos)
        << "reported once: " << printed;

    Audio::Install(nullptr, nullptr);
    source->PlayOneShot("win");  // nothing installed: dropped quietly
    EXPECT_TRUE(device.plays().empty());
}

// In frames from the first win: frame 2 (0.033 s) is inside the 0.05 s interval and is refused,
// frame 4 (0.067 s) starts a second voice, and frame 10 (0.167 s) is refused because two still
// sound. By frame 40 (0.667 s) the wins that ended at 0.5 and 0.567 s have freed their voices.
TEST_F(AudioSourceTest, EachClipKeepsItsVoiceLimitAndItsLeastInterval) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Sfx",
        "components": {"AudioSource": {"voiceLimit": 2, "minInterval": 0.05}}}]})"));
    auto* source = scene.Find("Sfx")->GetComponent<AudioSource>();
    Step();
    auto count = [&](const char* clip) {
        int n = 0;
        for (const auto& p : device.plays()) n += p.clip == clip;
        return n;
    };
    // The same frame: one start; the click is a clip of its own.
    for (int i = 0; i < 5; ++i) source->PlayOneShot("win");
    source->PlayOneShot("click");
    EXPECT_EQ(count("win"), 1);
    EXPECT_EQ(count("click"), 1);

    Step(2);  // 1/30 s later: still inside the least interval
    source->PlayOneShot("win");
    EXPECT_EQ(count("win"), 1);
    Step(2);  // 1/15 s: a second voice
    // The refused call was only two frames ago. This one is admitted because the interval runs
    // from the last play that started, not from the last attempt.
    source->PlayOneShot("win");
    EXPECT_EQ(count("win"), 2);
    Step(6);
    source->PlayOneShot("win");
    EXPECT_EQ(count("win"), 2) << "two wins still sound: the voice limit holds";
    Step(30);  // the first win (0.5 s) is over
    source->PlayOneShot("win");
    EXPECT_EQ(count("win"), 3);
    // Three wins and one click.
    EXPECT_EQ(static_cast<int>(log.Lines().size()), 4) << "refused plays are not logged";

    // A clock that went back (a new scene) does not silence the clip.
    VoiceLimiter limiter;
    // The second number is the clock and the third the clip's length. At 10.2 the first play lasts
    // until 10.5, so it blocks another; at 0 the clock is behind that start, which must then no
    // longer count.
    EXPECT_TRUE(limiter.Admit("win", 10, 0.5, 1, 1));
    EXPECT_FALSE(limiter.Admit("win", 10.2, 0.5, 1, 1));
    EXPECT_TRUE(limiter.Admit("win", 0, 0.5, 1, 1));
    EXPECT_TRUE(limiter.Admit("win", 0, 0.5, 0, 0)) << "no limits: always";
}

TEST_F(AudioSourceTest, ALoopOutlivesItsSourceUntilStoppedAndIsNeverStartedTwice) {
    const char* scene1 = R"({"objects": [{"name": "Music",
        "components": {"AudioSource": {"clip": "win", "loop": true, "volume": 0.5}}}]})";
    ASSERT_TRUE(Load(scene1));
    // Looked up anew on each call, because the scene is cleared and loaded again midway and a
    // stored pointer would dangle.
    auto source = [&] { return scene.Find("Music")->GetComponent<AudioSource>(); };
    source()->mute = true;
    source()->Play();
    EXPECT_TRUE(device.loops().empty()) << "a muted source starts nothing";
    source()->mute = false;
    source()->Play();
    source()->Play();
    ASSERT_EQ(device.loops().size(), 1u);
    EXPECT_EQ(device.loops().begin()->second.clip, "win");
    EXPECT_FLOAT_EQ(device.loops().begin()->second.volume, 0.5f);
    EXPECT_TRUE(device.plays().empty()) << "a loop is not a one-shot";

    source()->Pause();
    source()->Pause();
    EXPECT_FALSE(source()->isPlaying());
    // The next scene's source finds its clip looping, paused where it was.
    scene.Clear();
    ASSERT_TRUE(Load(scene1));
    EXPECT_TRUE(Audio::IsLoopPaused("win"));
    // The loop is already there, so Play() must not start another. Play() and UnPause() together
    // log a single "resume".
    source()->Play();
    source()->UnPause();
    EXPECT_TRUE(source()->isPlaying());
    source()->Stop();
    source()->Stop();
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_TRUE(device.loops().empty());
    source()->Play();
    // One start in the first scene and one after the stop; the Play() on the paused loop is not
    // counted.
    EXPECT_EQ(device.loopsStarted(), 2);

    std::vector<std::string> changes;
    for (const std::string& line : log.Lines())
        changes.push_back(Json::parse(line).value("change", ""));
    // Each change is logged once, although Play(), Pause() and Stop() were each called twice in a
    // row: a repeat that changes nothing leaves no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"start", "pause", "resume", "stop", "start"}));
}

TEST_F(AudioSourceTest, TheHeadlessDeviceRemembersOnlyItsLatestPlays) {
    const AudioClip& win = *clips.Find("win");
    const AudioClip& click = *clips.Find("click");
    // Played on the device directly, past the source and its limits, so repeats within one frame
    // are all recorded. Eleven more plays than it keeps push out the oldest, and the click, played
    // last, stays at the back.
    for (size_t i = 0; i < NullAudioDevice::kKeptPlays + 10; ++i) device.Play(win, 1);
    device.Play(click, 0.5f);
    EXPECT_EQ(device.plays().size(), NullAudioDevice::kKeptPlays);
    EXPECT_EQ(device.plays().back().clip, "click");
    EXPECT_EQ(log.Lines().size(), NullAudioDevice::kKeptPlays + 11) << "the log keeps them all";
}

}  // namespace
}  // namespace hl
