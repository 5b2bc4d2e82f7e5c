#pragma once
// The game's clips by name, read from a folder of WAV files (data/audio/shot.wav is "shot").
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/data/DataError.h"

namespace hl {

class AudioLibrary {
  public:
    // Adds every *.wav of `folder`. A missing folder holds no clips (true); a bad file is an
    // error naming it (false, the good files are still added).
    bool LoadFolder(const std::string& folder, DataErrors& errors);
    void Add(AudioClip clip);
    const AudioClip* Find(std::string_view name) const;
    size_t size() const { return clips_.size(); }

  private:
    std::map<std::string, AudioClip, std::less<>> clips_;
};

}  // namespace hl
