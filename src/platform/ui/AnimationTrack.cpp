/*
 * Turns a list of timed keys into one value for a given time and writes it into a single property
 * of a transform. Apply asks Sample for the value, then picks the setter by property; a track
 * without keys leaves the transform untouched.
 */
#include "platform/ui/AnimationTrack.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hl {

Vector3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return Vector3(0);
    auto value = [](const Vector4& k) { return Vector3(k.y, k.z, k.w); };
    if (time <= keys.front().x) return value(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vector4& a = keys[i - 1];
        const Vector4& b = keys[i];
        // Keys are in time order, so the first key not before `time` closes the segment. Where two
        // keys share a time, that exact time takes the earlier one and later times start from the
        // second, which makes a step.
        if (time > b.x) continue;
        const float span = b.x - a.x;
        // With keys at 1 and 3, time 1.5 gives u = 0.25.
        const float u = span > 0 ? (time - a.x) / span : 1;
        return value(a) + (value(b) - value(a)) * u;
    }
    return value(keys.back());
}

void AnimationTrack::Apply(Transform& t, float time) const {
    if (keys.empty()) return;
    const Vector3 v = Sample(time);
    switch (property) {
        case AnimatedProperty::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case AnimatedProperty::LocalEulerAngles:
            t.SetLocalEulerAngles(v);
            break;
        case AnimatedProperty::LocalScale:
            t.SetLocalScale(v);
            break;
        case AnimatedProperty::AnchoredPosition:
            if (auto* rt = t.gameObject()->GetComponent<RectTransform>())
                rt->anchoredPosition = Vector2(v.x, v.y);
            break;
    }
}

}  // namespace hl
