/*
 * Fills a by-name table of clips from a folder of WAV files and looks clips up in it. Files are
 * read in path order, so errors come out in the same order on each run whatever order the
 * directory lists them in.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace hl {

bool AudioLibrary::LoadFolder(const std::string& folder, DataErrors& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& file : files) {
        AudioClip clip;
        std::string error;
        if (AudioClip::Load(file.string(), clip, error)) {
            Add(std::move(clip));
        } else {
            // The message already names the file; the pointer stays empty.
            const std::string prefix = "audio: " + file.string() + ": ";
            errors.push_back({file.string(), "",
                              error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error});
            ok = false;
        }
    }
    return ok;
}

void AudioLibrary::Add(AudioClip clip) {
    std::string name = clip.name;
    // The key is copied out first because moving the clip takes its name along. A clip of the same
    // name is overwritten in its map node, so pointers from Find stay valid.
    clips_[std::move(name)] = std::move(clip);
}

const AudioClip* AudioLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace hl
