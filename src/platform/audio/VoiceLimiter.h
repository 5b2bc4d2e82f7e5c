#pragma once
// Admission of one-shot plays, clip by clip: at most `voiceLimit` plays of one clip sounding at
// once and at least `minInterval` seconds between two starts of it. A crowd firing hundreds of
// shots a second then keeps a few clear voices instead of a wall of noise, and two copies of a
// clip never start on the same frame (they would only add up to one louder copy).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class VoiceLimiter {
  public:
    // True when a play of `clip` lasting `length` seconds may start at `now` (seconds on any
    // clock that only goes forward); it is then counted. voiceLimit 0 and minInterval 0 set no
    // limit. A clock that went back (a new scene's) starts the count afresh.
    bool Admit(std::string_view clip, double now, double length, int voiceLimit,
               double minInterval);

  private:
    struct Voices {
        double lastStart = 0;
        bool started = false;
        std::vector<double> ends;  // of the plays still sounding at the last admission
    };
    std::map<std::string, Voices, std::less<>> clips_;
};

}  // namespace hl
