#include "game/services/SFXMenager.h"

#include "game/flow/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace hl {

void SFXMenager::Awake() {
    if (!instance) instance = this;
}

void SFXMenager::PlayCorrectSound() {
    PlaySound(0);
}

void SFXMenager::PlayFailSound() {
    PlaySound(1);
}

void SFXMenager::PlayWinnerSound() {
    PlaySound(2);
}

void SFXMenager::PlayCarCrashSound() {
    PlaySound(4);
}

void SFXMenager::PlaySound(int index) {
    if (SaveStore::GetInt(SaveKeys::Sound, 0) != 1) return;
    // A list shorter than the table or a missing source is a scene without that sound.
    if (index < 0 || index >= static_cast<int>(SoundList.size()) || !SFXSource) return;
    SFXSource->PlayOneShot(SoundList[static_cast<size_t>(index)]);
}

}  // namespace hl
