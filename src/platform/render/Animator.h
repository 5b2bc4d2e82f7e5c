#pragma once
// Records what the game asks of an animation controller (triggers, bools, floats). There is no
// state machine: the renderer picks the clip from lastTrigger.
#include <map>
#include <set>
#include <string>

#include "platform/core/Component.h"

namespace hl {

class Animator final : public Component {
  public:
    std::string controller;
    float speed = 1;
    std::string lastTrigger;
    int triggerCount = 0;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;  // false when never set
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;  // 0 when never set

  private:
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace hl
