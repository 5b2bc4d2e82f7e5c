#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

// The game's short sound effects, by index into SoundList, played only while the stored
// "Sound" setting is 1. Plays are one-shots: they overlap instead of cutting each other off.
class SFXMenager final : public Component {
  public:
    // The first live one; a second manager leaves it in place.
    static inline ObjectRef<SFXMenager> instance;

    // Clip names (data/audio): 0 correct, 1 fail, 2 winner, 3 spare, 4 car crash.
    std::vector<std::string> SoundList;
    ObjectRef<AudioSource> SFXSource;

    void Awake() override;

    void PlayCorrectSound();
    void PlayFailSound();
    void PlayWinnerSound();
    void PlayCarCrashSound();

  private:
    void PlaySound(int index);
};

}  // namespace hl
