/*
 * Keeps triggers, bools and floats in separate containers keyed by name: a trigger stays set until
 * it is reset, resetting leaves lastTrigger and triggerCount as they were, and reading a name
 * never set adds no entry.
 */
#include "platform/render/Animator.h"

namespace hl {

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
    lastTrigger = name;
    ++triggerCount;
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return triggers_.contains(name);
}

void Animator::SetBool(const std::string& name, bool v) {
    bools_[name] = v;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetFloat(const std::string& name, float v) {
    floats_[name] = v;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace hl
