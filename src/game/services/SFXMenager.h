#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

// The game's short sound effects, by index into SoundList, played only while the stored
// "Sound" setting is 1. Plays are one-shots: they overlap instead of cutting each other off,
// within the voice limit and least interval per clip that the source sets (AudioSource).
class SFXMenager final : public Component {
  public:
    // Indices into SoundList. The first five are the level jingles and the truck crash; the
    // rest give every event of play its sound; the last ten are the gunfire of weapons 0-9.
    static constexpr int kCorrect = 0;
    static constexpr int kFail = 1;
    static constexpr int kWinner = 2;
    static constexpr int kSpare = 3;  // played by nothing
    static constexpr int kCarCrash = 4;
    static constexpr int kClick = 5;
    static constexpr int kLevelStart = 6;
    static constexpr int kLevelFail = 7;
    static constexpr int kHit = 8;
    static constexpr int kZombieDeath = 9;
    static constexpr int kExplosion = 10;
    static constexpr int kPickup = 11;
    static constexpr int kJoin = 12;
    static constexpr int kTrapDeath = 13;
    static constexpr int kCoin = 14;    // one step of a counter counting up
    static constexpr int kPayout = 15;  // gold paid in at once
    static constexpr int kRefusal = 16;
    static constexpr int kFirstShot = 17;
    static constexpr int kShotCount = 10;

    // The first live one; a second manager leaves it in place.
    static inline ObjectRef<SFXMenager> instance;

    std::vector<std::string> SoundList;  // clip names (data/audio), by the indices above
    ObjectRef<AudioSource> SFXSource;

    // The sound setting: on only while "Sound" is 1.
    static bool IsSoundOn();

    void Awake() override;

    void PlayCorrectSound();
    void PlayFailSound();
    void PlayWinnerSound();
    void PlayCarCrashSound();

    void PlayClickSound();
    void PlayLevelStartSound();
    void PlayLevelFailSound();
    void PlayHitSound();
    void PlayZombieDeathSound();
    void PlayExplosionSound();
    void PlayPickupSound();
    void PlayJoinSound();
    void PlayTrapDeathSound();
    void PlayCoinSound();
    void PlayPayoutSound();
    void PlayRefusalSound();
    // A shot of weapon gunIndex (0-9); others are silent.
    void PlayShotSound(int gunIndex);

  private:
    void PlaySound(int index);
};

}  // namespace hl
