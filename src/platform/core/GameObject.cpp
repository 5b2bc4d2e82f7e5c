/*
 * Builds scene nodes, owns their components and carries activation down the hierarchy. Each node
 * starts with its Transform, and Attach then links further components to it before telling the
 * scene of them. An object's effective activity depends on its own flag, its parent, pending
 * destruction and the scene; when it flips, the scene is called first and the children follow.
 * Those scene calls can change the object, so state is read again after them.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"

namespace hl {

namespace detail {
const TypeInfo* TypeInfoFor(std::type_index type) {
    return TypeRegistry::Get().Find(type);
}
}  // namespace detail

GameObject::GameObject(Scene* scene, std::string n, size_t components)
    : name(std::move(n)), scene_(scene) {
    components_.reserve(components);
    auto t = std::make_unique<Transform>();
    t->go_ = this;
    t->transform_ = t.get();
    t->attachOrder_ = Component::nextAttachOrder_++;
    // Looked up once it is registered: the registry's lookup compares type names.
    static const TypeInfo* transformType = nullptr;
    if (!transformType) transformType = detail::TypeInfoFor(typeid(Transform));
    // The constructor does Attach's work by hand: the Transform skips the scene's attach, wake and
    // enable steps, so it is marked awoken here.
    t->type_ = transformType;
    t->wantsUpdate_ = false;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of creation; the Transform, first of all, goes last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
    // The flag is kept even under an inactive parent, and takes effect once that parent becomes
    // active.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) PropagateActive();
}

void GameObject::PropagateActive() {
    const Transform* p = transform_->parent();
    const bool parentActive = !p || p->gameObject()->activeInHierarchy_;
    const bool target = activeSelf_ && parentActive && !destroyPending_ && scene_->CanActivate();
    // An unchanged result ends the walk: a child switched off by its own flag stays off when its
    // parent turns on, and its subtree is not visited.
    if (target == activeInHierarchy_) return;
    activeInHierarchy_ = target;
    if (target)
        scene_->Activate(*this);
    else
        scene_->Deactivate(*this);
    // The callbacks above may have changed our state or our children; follow what is now true.
    if (activeInHierarchy_ != target) return;
    // Copied because the callbacks may change the child list during the loop; a child since moved
    // to another parent is skipped.
    const std::vector<Transform*> kids = transform_->children();
    for (Transform* c : kids)
        if (c->parent() == transform_) c->gameObject()->PropagateActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool wantsUpdate) {
    Component* raw = c.get();
    raw->go_ = this;
    raw->transform_ = transform_;
    raw->attachOrder_ = Component::nextAttachOrder_++;
    raw->wantsUpdate_ = wantsUpdate;
    components_.push_back(std::move(c));
    if (scene_) scene_->ComponentAttached(*raw);
    if (activeInHierarchy_) {
        scene_->WakeComponent(*raw);
        // Waking may switch off the component or the whole object, so both flags are read only
        // after it.
        if (raw->enabled_ && activeInHierarchy_) scene_->EnableComponent(*raw);
    }
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    // Read before the call: argument order is unspecified, so c could already be moved from.
    const bool wants = c->wantsUpdate_;
    return Attach(std::move(c), wants);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type_ && c->type_->name == typeName) return c.get();
    return nullptr;
}

// Built from the leaf upwards: "door" becomes "room/door", then "level/room/door".
std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* p = transform_->parent(); p; p = p->parent())
        path = p->gameObject()->name + "/" + path;
    return path;
}

}  // namespace hl
