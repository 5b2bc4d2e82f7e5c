/*
 * Gathers the tracks and events on a clip's child objects and works out its length from them.
 */
#include "platform/ui/AnimationClip.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/AnimationEvent.h"
#include "platform/ui/AnimationTrack.h"

namespace hl {

namespace {

template <class T>
std::vector<T*> OnChildren(const Transform& t) {
    std::vector<T*> out;
    // Looks one level down only; components on the clip object itself or on grandchildren are not
    // found.
    for (Transform* child : t.children())
        for (T* c : child->gameObject()->GetComponents<T>()) out.push_back(c);
    return out;
}

}  // namespace

std::vector<AnimationTrack*> AnimationClip::tracks() const {
    return OnChildren<AnimationTrack>(*transform());
}

std::vector<AnimationEvent*> AnimationClip::events() const {
    return OnChildren<AnimationEvent>(*transform());
}

float AnimationClip::duration() const {
    // A set length wins over later keys: 2 with a key at 3 gives 2.
    if (length > 0) return length;
    float end = 0;
    for (const AnimationTrack* t : tracks()) end = std::max(end, t->endTime());
    for (const AnimationEvent* e : events()) end = std::max(end, e->time);
    return end;
}

}  // namespace hl
