#pragma once
// One animated property of a clip: keys [time, x, y, z] (seconds from the clip's start, in time
// order), sampled linearly between keys and held before the first and after the last. Angles
// interpolate as plain numbers, so 40 to -40 swings through 0.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, AnchoredPosition };

class AnimationTrack final : public Component {
  public:
    std::string target;  // path of names below the player's object; empty: the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Vector4> keys;

    Vector3 Sample(float time) const;
    float endTime() const { return keys.empty() ? 0 : keys.back().x; }
    // Writes the sampled value into the property of `t` (AnchoredPosition: its RectTransform's
    // x and y; skipped when it has none).
    void Apply(Transform& t, float time) const;
};

}  // namespace hl
