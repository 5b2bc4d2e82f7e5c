#include "platform/audio/VoiceLimiter.h"

#include <algorithm>

namespace hl {

namespace {

// Frame times summed in floating point land a hair either side of a whole interval.
constexpr double kSlack = 1e-6;

}  // namespace

bool VoiceLimiter::Admit(std::string_view clip, double now, double length, int voiceLimit,
                         double minInterval) {
    if (voiceLimit <= 0 && minInterval <= 0) return true;
    auto it = clips_.find(clip);
    if (it == clips_.end()) it = clips_.emplace(std::string(clip), Voices{}).first;
    Voices& v = it->second;
    if (v.started && now < v.lastStart) v = Voices{};
    if (v.started && minInterval > 0 && now - v.lastStart + kSlack < minInterval) return false;
    std::erase_if(v.ends, [now](double end) { return end <= now; });
    if (voiceLimit > 0 && static_cast<int>(v.ends.size()) >= voiceLimit) return false;
    v.started = true;
    v.lastStart = now;
    v.ends.push_back(now + std::max(length, 0.0));
    return true;
}

}  // namespace hl
