#pragma once
// The haptics service: short feedback patterns, never a plain vibration or controller rumble.
// May be called from any thread.

namespace hl {

enum class HapticPattern { Light, Medium, Heavy, Rigid, Soft, Failure, Success };
// "light", "medium", "heavy", "rigid", "soft", "failure", "success".
const char* HapticPatternName(HapticPattern pattern);

class HapticsService {
  public:
    virtual ~HapticsService() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace hl
