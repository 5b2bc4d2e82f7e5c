#include "game/services/MusicPlayer.h"

#include "game/meta/PauseMenu.h"
#include "game/services/SFXMenager.h"

namespace hl {

void MusicPlayer::Update() {
    AudioSource* source = MusicSource.get();
    if (!source) return;
    if (!SFXMenager::IsSoundOn()) {
        source->Stop();
        return;
    }
    source->Play();  // goes on where it is when it already plays
    if (PauseMenu::IsPaused())
        source->Pause();
    else
        source->UnPause();
}

}  // namespace hl
