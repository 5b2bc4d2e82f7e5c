#pragma once
// A named clip of an AnimationPlayer: an object below the player's object, named after the
// clip, with this component; its children carry the clip's AnimationTracks and
// AnimationEvents. Clip objects draw nothing and catch no pointer.
#include <vector>

#include "platform/core/Component.h"

namespace hl {

class AnimationEvent;
class AnimationTrack;

class AnimationClip final : public Component {
  public:
    float length = 0;  // [s] 0: the time of the last key or event
    bool loop = false;

    float duration() const;
    // Tracks and events on the clip object's children (shown or hidden), in hierarchy order.
    std::vector<AnimationTrack*> tracks() const;
    std::vector<AnimationEvent*> events() const;
};

}  // namespace hl
