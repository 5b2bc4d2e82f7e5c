#pragma once
// Base of every behaviour attached to a GameObject. Lifecycle, in the order the engine calls it:
// Awake (once, at the object's first activation in the hierarchy), OnEnable (each activation),
// Start (once, before the first Update), Update (every frame while active and enabled),
// OnDisable, OnDestroy (only if Awake ran). OnTriggerEnter comes from the physics step.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

class GameObject;
class Transform;
class Scene;
class Collider;
struct TypeInfo;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const { return transform_; }
    const TypeInfo* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}

    // Routines of a component stop when its object is deactivated or destroyed
    // (not when only the component is disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls fn after delay seconds of game time, unless this component is destroyed first.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

    template <class T>
    T* GetComponent() const;

    // Increases with every component attached: the order of the frame's Update and of the
    // scene's lists of enabled components.
    uint64_t attachOrder() const { return attachOrder_; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class TypeRegistry;
    friend class UpdateList;
    friend class ComponentSet;

    GameObject* go_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here: asked for all the time
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable
    bool wantsUpdate_ = true;
    static inline uint64_t nextAttachOrder_ = 1;
    static uint64_t NextAttachOrder() { return nextAttachOrder_; }
    uint64_t attachOrder_ = 0;
    // Made with its first routine and kept from then on: most components never start one,
    // and every component is the smaller for it.
    std::unique_ptr<std::vector<std::shared_ptr<detail::RoutineState>>> routines_;
    // Where it is in the ComponentSet of each kind (by ComponentSet::Kind): kept by the set.
    uint32_t inSet_[3] = {};
};

}  // namespace hl
