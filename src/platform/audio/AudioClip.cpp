/*
 * Decodes 16-bit PCM WAV data into interleaved samples. Load reads the whole file, lets FromBytes
 * walk its chunks, and then adds the name and path. Both fill a local clip and move it to the
 * output at the end, so on failure the caller's clip is unchanged and the error text gives the
 * reason.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hl {

namespace {

// Assembles little-endian bytes one at a time, independent of the host's byte order and alignment:
// 44 AC 00 00 gives 0xAC44, or 44100. The casts to uint8_t stop bytes from 0x80 up from
// sign-extending. The caller must ensure that four bytes remain.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

}  // namespace

double AudioClip::length() const {
    if (channels <= 0 || sampleRate <= 0) return 0;
    // Samples are counted across channels, so 88200 stereo samples at 44100 Hz are 44100 frames,
    // or 1 second.
    return static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
}

bool AudioClip::Load(const std::string& path, AudioClip& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "audio: " + path + ": cannot be read";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    AudioClip clip;
    if (!FromBytes(bytes.str(), path, clip, error)) return false;
    // The file name without folder or extension becomes the clip's name, which is also the key of
    // its loop in Audio.
    clip.name = std::filesystem::path(path).stem().string();
    clip.path = path;
    out = std::move(clip);
    return true;
}

bool AudioClip::FromBytes(std::string_view b, const std::string& source, AudioClip& out,
                          std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "audio: " + source + ": " + what;
        return false;
    };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    int channels = 0, rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps this subtraction from wrapping, and comparing against what
        // remains avoids an overflow in body + size.
        if (size > b.size() - body)
            return fail("truncated: chunk '" + std::string(id) + "' needs " + std::to_string(size) +
                        " bytes, " + std::to_string(b.size() - body) + " remain");
        if (id == "fmt ") {
            // The fields read below end at byte 16; a longer chunk is accepted and its extra bytes
            // are skipped.
            if (size < 16) return fail("format chunk too short");
            const uint16_t tag = U16(b, body);
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            const uint16_t bits = U16(b, body + 14);
            // 0xFFFE (extensible) is PCM too when its subformat says so; plain PCM is enough here.
            if (tag != 1)
                return fail("unsupported encoding " + std::to_string(tag) + " (need PCM)");
            if (bits != 16)
                return fail("unsupported sample size " + std::to_string(bits) + " bits (need 16)");
            if (channels != 1 && channels != 2)
                return fail("unsupported channel count " + std::to_string(channels) +
                            " (need 1 or 2)");
            if (rate < 1000 || rate > 192000)
                return fail("unsupported sample rate " + std::to_string(rate));
            haveFormat = true;
        } else if (id == "data") {
            // Without a format chunk, channels would still be 0 and the remainder below would
            // divide by zero.
            if (!haveFormat) return fail("data chunk before the format chunk");
            // A stereo frame takes 4 bytes, so 12 bytes make 3 frames and 10 are refused.
            if (size % (2u * static_cast<unsigned>(channels)) != 0)
                return fail("data chunk of " + std::to_string(size) +
                            " bytes is not a whole number of frames");
            AudioClip clip;
            clip.channels = channels;
            clip.sampleRate = rate;
            clip.samples.resize(size / 2);
            for (size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
            out = std::move(clip);
            return true;
        }
        // A 5-byte chunk advances by 6; without the padding byte, the next header would be read
        // one byte early.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail(haveFormat ? "truncated: no data chunk" : "truncated: no format chunk");
}

}  // namespace hl
