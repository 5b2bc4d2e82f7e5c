#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

// The background music: one loop on a source of its own, under the effects. It follows the
// sound setting as the effects do: silent unless "Sound" is 1, stopped on the frame it goes
// off, started again when it comes on. It holds its place while the game is paused and goes on
// from there. The loop belongs to the audio device, not to the scene, so the player of the next
// level finds it playing and it carries on without a gap.
class MusicPlayer final : public Component {
  public:
    ObjectRef<AudioSource> MusicSource;  // a looping source of the music clip

    void Update() override;
};

}  // namespace hl
