/*
 * Advances one clip at a time, posing its targets first and then firing the events that the step
 * passed. Play and Stop change serial_, which is how FireEvents notices that an event has taken
 * over the player and Advance must not go on.
 */
#include "platform/ui/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/AnimationEvent.h"
#include "platform/ui/AnimationTrack.h"

namespace hl {

namespace {
// A frame longer than this many passes of a looping clip skips the passes in between.
constexpr int kMaxPassesPerAdvance = 64;
}  // namespace

AnimationClip* AnimationPlayer::FindClip(std::string_view name) const {
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        // A child with the right name but no clip component is passed over, and the search goes
        // on.
        if (go->name != name) continue;
        if (auto* c = go->GetComponent<AnimationClip>()) return c;
    }
    return nullptr;
}

void AnimationPlayer::ApplyPose(const AnimationClip& c, float at) {
    for (const AnimationTrack* track : c.tracks()) {
        // An empty path means the player's own object; a track whose path finds nothing is
        // skipped.
        Transform* target = track->target.empty() ? transform() : transform()->Find(track->target);
        if (target) track->Apply(*target, at);
    }
}

bool AnimationPlayer::FireEvents(const AnimationClip& c, float from, float to, bool closed) {
    std::vector<AnimationEvent*> due;
    // The open end leaves an event at exactly `to` for the next step, so it does not fire twice.
    for (AnimationEvent* e : c.events())
        if (e->time >= from && (e->time < to || (closed && e->time == to))) due.push_back(e);
    // Events at equal times keep their hierarchy order.
    std::stable_sort(due.begin(), due.end(), [](const AnimationEvent* a, const AnimationEvent* b) {
        return a->time < b->time;
    });
    const uint64_t serial = serial_;
    for (AnimationEvent* e : due) {
        e->calls.Invoke();
        if (serial_ != serial) return false;
    }
    return true;
}

void AnimationPlayer::Play(const std::string& name) {
    ++serial_;
    clip = name;
    time = 0;
    AnimationClip* c = FindClip(name);
    isPlaying = c != nullptr;
    if (c) ApplyPose(*c, 0);
}

void AnimationPlayer::Stop() {
    ++serial_;
    isPlaying = false;
}

void AnimationPlayer::Advance(float dt) {
    if (!isPlaying) return;
    AnimationClip* c = FindClip(clip);
    if (!c) {
        isPlaying = false;
        return;
    }
    const float length = c->duration();
    const float step = dt * speed;
    if (!std::isfinite(step) || step < 0) return;
    const float from = time;

    // A looping clip of zero length is handled here too, which keeps the division below from
    // seeing zero.
    if (!c->loop || length <= 0) {
        const bool finished = from + step >= length;
        time = finished ? length : from + step;
        ApplyPose(*c, time);
        if (finished) isPlaying = false;  // before the events, so that one may play again
        FireEvents(*c, from, time, finished);
        return;
    }

    const float to = from + step;
    // With length 2, from 1.5 and step 5, `to` is 6.5, wraps is 3 and time is 0.5: the events of
    // [1.5, 2), two whole passes and [0, 0.5) fire.
    const double wraps = std::floor(static_cast<double>(to) / length);
    time = static_cast<float>(to - wraps * length);
    // Rounding to float can land on the length itself, which belongs to the next pass.
    if (time < 0 || time >= length) time = 0;
    ApplyPose(*c, time);
    if (wraps < 1) {
        FireEvents(*c, from, to, false);
        return;
    }
    if (!FireEvents(*c, from, length, false)) return;
    const int whole = static_cast<int>(std::min<double>(wraps - 1, kMaxPassesPerAdvance));
    for (int i = 0; i < whole; ++i)
        if (!FireEvents(*c, 0, length, false)) return;
    FireEvents(*c, 0, time, false);
}

void AnimationPlayer::Start() {
    // A clip already started by other code is not restarted.
    if (!playOnStart.empty() && !isPlaying) Play(playOnStart);
}

void AnimationPlayer::Update() {
    Advance(Time::deltaTime);
}

}  // namespace hl
