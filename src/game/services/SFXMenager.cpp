/*
 * Maps game events to fixed slots of SoundList and plays them through SFXSource. The Play methods
 * all end in PlaySound, which reads the stored setting at the time of the call, so switching sound
 * off affects the next effect without anyone being notified. MusicPlayer asks the same IsSoundOn
 * on each update, which keeps music and effects on one setting.
 */
#include "game/services/SFXMenager.h"

#include "game/flow/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace hl {

void SFXMenager::Awake() {
    if (!instance) instance = this;
}

void SFXMenager::PlayCorrectSound() {
    PlaySound(kCorrect);
}

void SFXMenager::PlayFailSound() {
    PlaySound(kFail);
}

void SFXMenager::PlayWinnerSound() {
    PlaySound(kWinner);
}

void SFXMenager::PlayCarCrashSound() {
    PlaySound(kCarCrash);
}

void SFXMenager::PlayClickSound() {
    PlaySound(kClick);
}

void SFXMenager::PlayLevelStartSound() {
    PlaySound(kLevelStart);
}

void SFXMenager::PlayLevelFailSound() {
    PlaySound(kLevelFail);
}

void SFXMenager::PlayHitSound() {
    PlaySound(kHit);
}

void SFXMenager::PlayZombieDeathSound() {
    PlaySound(kZombieDeath);
}

void SFXMenager::PlayExplosionSound() {
    PlaySound(kExplosion);
}

void SFXMenager::PlayPickupSound() {
    PlaySound(kPickup);
}

void SFXMenager::PlayJoinSound() {
    PlaySound(kJoin);
}

void SFXMenager::PlayTrapDeathSound() {
    PlaySound(kTrapDeath);
}

void SFXMenager::PlayCoinSound() {
    PlaySound(kCoin);
}

void SFXMenager::PlayPayoutSound() {
    PlaySound(kPayout);
}

void SFXMenager::PlayRefusalSound() {
    PlaySound(kRefusal);
}

void SFXMenager::PlayShotSound(int gunIndex) {
    // Weapon 0 maps to slot 17 and weapon 9 to slot 26. Without the range check, -1 would play
    // slot 16, the refusal sound.
    if (gunIndex >= 0 && gunIndex < kShotCount) PlaySound(kFirstShot + gunIndex);
}

bool SFXMenager::IsSoundOn() {
    return SaveStore::GetInt(SaveKeys::Sound, 0) == 1;
}

void SFXMenager::PlaySound(int index) {
    if (!IsSoundOn()) return;
    // A list shorter than the table, an empty name or a missing source is a scene without
    // that sound.
    if (index < 0 || index >= static_cast<int>(SoundList.size()) || !SFXSource) return;
    const std::string& clip = SoundList[static_cast<size_t>(index)];
    if (!clip.empty()) SFXSource->PlayOneShot(clip);
}

}  // namespace hl
