/*
 * Turns calls written as data into method calls: the target handle is resolved, the component is
 * found by its registered type name, and the methods of the given name are searched for one whose
 * parameters fit. A call that fails at one of these steps is passed over silently.
 */
#include "platform/core/Event.h"

#include "platform/core/GameObject.h"

namespace hl {

void EventList::Invoke() const {
    // Copy: a call may change the list that holds it (a button reconfigured by its own press).
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
        GameObject* go = call.target.get();
        if (!go) continue;
        Component* c = go->GetComponent(call.component);
        if (!c || !c->type()) continue;
        const size_t argc = call.hasArgument ? 1 : 0;
        for (const MethodInfo* m : c->type()->FindMethods(call.method)) {
            // Overloads are told apart by parameter count alone here; the first that fits is
            // called.
            if (m->params.size() != argc) continue;
            std::vector<Arg> args;
            if (call.hasArgument) args.push_back(call.argument);
            m->invoke(*c, args);
            break;
        }
    }
}

void EventCall::InvokeWith(const Arg& value, FieldKind kind) const {
    GameObject* go = target.get();
    Component* c = go ? go->GetComponent(component) : nullptr;
    if (!c || !c->type()) return;
    for (const MethodInfo* m : c->type()->FindMethods(method)) {
        // The kind must match exactly; the value is not converted.
        if (m->params.size() != 1 || m->params[0]->kind != kind) continue;
        m->invoke(*c, {value});
        return;
    }
}

}  // namespace hl
