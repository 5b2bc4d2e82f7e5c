#pragma once
// An event list set in data: calls of registered methods on scene objects, such as a button's
// press or a floor button's trigger. Missing targets are skipped.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace hl {

class GameObject;

struct EventCall {
    ObjectRef<GameObject> target;
    std::string component;  // registered type name
    std::string method;
    bool hasArgument = false;
    Arg argument;

    // Calls the method with `value` as its one argument, of `kind`, in place of the written
    // one: a slider's new value, a callback's result. A missing target is skipped.
    void InvokeWith(const Arg& value, FieldKind kind) const;
};

struct EventList {
    std::vector<EventCall> calls;
    void Invoke() const;
};

}  // namespace hl
