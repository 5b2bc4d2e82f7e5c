#pragma once
// A short sound, read from a WAV file: uncompressed PCM, 16-bit, mono or stereo.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

struct AudioClip {
    std::string name;  // the file name without ".wav": how scenes name the clip
    std::string path;  // empty for a clip made in memory
    int channels = 1;  // 1 or 2
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // interleaved

    double length() const;  // seconds

    // False with `error` naming the file and what is wrong ("not a WAV file", "truncated", an
    // unsupported format).
    static bool Load(const std::string& path, AudioClip& out, std::string& error);
    // The same from the file's bytes; `source` names them in errors.
    static bool FromBytes(std::string_view bytes, const std::string& source, AudioClip& out,
                          std::string& error);
};

}  // namespace hl
