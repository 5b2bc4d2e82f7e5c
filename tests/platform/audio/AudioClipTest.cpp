/*
 * Checks the WAV reader and the clip library on files built byte by byte in memory, on the game's
 * own clips and on a temporary folder. Wav() assembles a valid file, and the tests then damage
 * copies of it to see that each error names both the file and the fault. Because the damage is
 * done at fixed byte offsets, a change to the layout in Wav() moves what those offsets hit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "support/TempDir.h"

namespace hl {
namespace {

// WAV numbers are stored low byte first: 22050 is 0x5622 and is written as 0x22, 0x56.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// A WAV file; `extra` is a chunk placed before the data (odd-sized, to check the padding rule).
std::string Wav(int channels, int bits, const std::vector<int16_t>& samples, bool extra = false) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, 22050);
    // Bytes per second, then bytes per frame: 44100 and 2 for 16-bit mono, 88200 and 4 for stereo.
    Put32(fmt, static_cast<uint32_t>(22050 * channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(bits));
    std::string data;
    for (int16_t v : samples) Put16(data, static_cast<uint16_t>(v));
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    if (extra) {
        body += "LIST";
        // The size says 3 while four bytes follow, because RIFF pads chunks to an even length. A
        // reader that skipped only three would look for "data" one byte early.
        Put32(body, 3);
        body += "abc";
        body += '\0';
    }
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size leaves out its own eight-byte header, so it is the file's size less 8.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

TEST(AudioClipTest, ReadsSixteenBitMonoAndStereo) {
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::FromBytes(Wav(1, 16, {0, 1000, -32768, 32767}), "mono", clip, error))
        << error;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{0, 1000, -32768, 32767}));
    EXPECT_DOUBLE_EQ(clip.length(), 4.0 / 22050);

    ASSERT_TRUE(AudioClip::FromBytes(Wav(2, 16, {1, -1, 2, -2}, true), "stereo", clip, error))
        << error;
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{1, -1, 2, -2}));
    // Four samples in two channels make two frames, and the length counts frames.
    EXPECT_DOUBLE_EQ(clip.length(), 2.0 / 22050);
}

TEST(AudioClipTest, BadFilesAreNamedWithWhatIsWrong) {
    // This file has 52 bytes: 12 up to "WAVE", 24 of format chunk, 8 of data header and 8 of
    // samples. The cuts below therefore end inside the samples (49), inside the format chunk (30)
    // and just before it (12).
    const std::string good = Wav(1, 16, {1, 2, 3, 4});
    std::string eightBit = Wav(1, 16, {1, 2});
    // Offset 34 is 12 bytes of file header, 8 of chunk header and 14 into the format fields.
    eightBit[34] = 8;  // bits per sample
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "not a WAV file"},
        {"OggS\0\0\0\0\0\0\0\0\0\0", "not a WAV file"},
        {"RIFF\x10\0\0\0AVI LIST", "not a WAV file"},
        {good.substr(0, good.size() - 3), "truncated"},
        {good.substr(0, 30), "truncated"},
        {good.substr(0, 12), "truncated: no format chunk"},
        {eightBit, "sample size 8 bits"},
    };
    for (const auto& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(AudioClip::FromBytes(c.bytes, "x.wav", clip, error)) << c.says;
        EXPECT_NE(error.find("audio: x.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(AudioClipTest, TheGameClipsLoadAndStaySmall) {
    const std::string folder = std::string(HORDELINE_SOURCE_DIR) + "/data/audio";
    AudioLibrary library;
    DataErrors errors;
    // The message is built only when the assertion fails, so at(0) is not reached on an empty
    // list.
    ASSERT_TRUE(library.LoadFolder(folder, errors)) << errors.at(0).ToString();
    for (const char* name :
         {"shot", "hit", "correct", "fail", "win", "car_crash", "coin", "click"}) {
        const AudioClip* clip = library.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.01) << name;
        EXPECT_LT(std::filesystem::file_size(clip->path), 30u * 1024) << name;
    }
}

TEST(AudioClipTest, AFolderWithABadFileKeepsTheGoodOnesAndNamesTheBad) {
    test::TempDir dir;
    std::ofstream(dir / "good.wav", std::ios::binary) << Wav(1, 16, {5, 6});
    std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF";
    std::ofstream(dir / "notes.txt") << "not a clip";
    AudioLibrary library;
    DataErrors errors;
    EXPECT_FALSE(library.LoadFolder(dir.Path().string(), errors));
    // A single error shows that the text file is passed over rather than reported as a bad clip.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("broken.wav"), std::string::npos);
    EXPECT_NE(library.Find("good"), nullptr);
    EXPECT_EQ(library.size(), 1u);

    AudioLibrary none;
    // A folder that does not exist counts as success. The list still comes from the load above, so
    // only the return value is checked.
    EXPECT_TRUE(none.LoadFolder((dir / "missing").string(), errors));
}

}  // namespace
}  // namespace hl
