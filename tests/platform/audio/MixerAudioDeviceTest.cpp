#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/MixerAudioDevice.h"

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

}  // namespace
}  // namespace hl
