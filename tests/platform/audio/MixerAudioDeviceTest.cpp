#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/MixerAudioDevice.h"
#include "support/TempDir.h"

namespace hl {
namespace {

// SDL's dummy driver mixes for real without a sound card, so the game's clips are decoded by
// the same code as in the window.
TEST(MixerAudioDeviceTest, TheGameClipsDecodeAndOverlapInTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = MixerAudioDevice::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << error;

    AudioLibrary clips;
    DataErrors errors;
    ASSERT_TRUE(clips.LoadFolder(std::string(HORDELINE_SOURCE_DIR) + "/data/audio", errors));
    ASSERT_GT(clips.size(), 0u);
    testing::internal::CaptureStderr();
    for (const char* name : {"win", "win", "shot", "car_crash"}) device->Play(*clips.Find(name), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(device->playing(), 4) << "one-shots do not cut each other off";
}

// SDL's disk driver writes what the mixer outputs to a file, with no wait between buffers when
// its delay is 0. A clip in the mixer's own format (44.1 kHz stereo) goes through unconverted,
// so the output must be that clip over and over, sample for sample: no gap and no overlap at
// the seam, through a pause too.
TEST(MixerAudioDeviceTest, ALoopRepeatsItsClipSampleExactlyAndAPauseKeepsItsPlace) {
    test::TempDir dir;
    const std::string file = (dir.Path() / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    std::string error;
    auto device = MixerAudioDevice::Open(error);
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
        unsetenv(name);
    if (!device) GTEST_SKIP() << error;

    // 1237 frames: no multiple of any buffer size, so the seam falls anywhere in a buffer.
    AudioClip clip;
    clip.name = "ramp";
    clip.channels = 2;
    clip.sampleRate = 44100;
    const size_t frames = 1237;
    for (size_t i = 0; i < frames; ++i) {
        clip.samples.push_back(static_cast<int16_t>(100 + i));
        clip.samples.push_back(static_cast<int16_t>(-100 - static_cast<int>(i)));
    }
    auto written = [&] {
        std::error_code ec;
        return std::filesystem::file_size(file, ec);
    };
    auto waitFor = [&](uintmax_t bytes) {
        for (int i = 0; i < 2000 && written() < bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const int loop = device->StartLoop(clip, 1);
    ASSERT_GE(loop, 0);
    waitFor(written() + 40 * frames * 4);
    device->PauseLoop(loop, true);
    waitFor(written() + 8 * frames * 4);
    device->PauseLoop(loop, false);
    waitFor(written() + 40 * frames * 4);
    device->StopLoop(loop);
    device.reset();

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    // Silence (before, in the pause and after) is skipped; what sounds must continue the clip.
    size_t heard = 0, at = 0, mismatches = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        if (pcm[i] == 0 && pcm[i + 1] == 0) continue;
        mismatches += pcm[i] != clip.samples[2 * at] || pcm[i + 1] != clip.samples[2 * at + 1];
        at = (at + 1) % frames;
        ++heard;
    }
    EXPECT_GT(heard, 60 * frames) << "the loop went round many times";
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace hl
