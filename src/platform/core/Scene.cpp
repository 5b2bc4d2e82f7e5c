/*
 * Owns a scene's GameObjects and takes them through creation, cloning, activation, frames and
 * destruction. Step sets the order of a frame: clocks, input, pending Starts, physics steps,
 * updates, navigation, routines, tweens, timers and then queued destroys. Trees are built while
 * loading_ is raised, and PropagateActive afterwards leads to Activate, which wakes and enables
 * components. Queued starts, queued destroys and timer owners are held as ObjectRefBase, so that
 * an object destroyed in the meantime resolves to null and is skipped.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace hl {

namespace {
Scene* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // frame times add up in binary; 30 x 1/60 is 0.5
// Bounds the catch-up after a slow frame, which could otherwise make the next frame slower still.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// One hook list per phase, made up front so that hooks_ can be indexed by phase.
Scene::Scene(bool assets) : assets_(assets), hooks_(static_cast<size_t>(Phase::Count)) {}

Scene::~Scene() {
    // Runs before the systems go, since Clear calls into them, and while gCurrent is still set, so
    // OnDestroy handlers can find the current scene.
    Clear();
    systems_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Scene* Scene::Current() {
    return gCurrent;
}
void Scene::SetCurrent(Scene* scene) {
    gCurrent = scene;
}

// ---- creation ---------------------------------------------------------------------------------

GameObject* Scene::NewObject(std::string name, size_t components) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name), components));
    GameObject* raw = go.get();
    // Mirrors the object's slot in owned_, which lets DestroyNow remove it without a search.
    raw->ownerIndex_ = static_cast<int32_t>(owned_.size());
    owned_.push_back(std::move(go));
    return raw;
}

// A parent from another scene is ignored, and the object becomes a root of this one.
GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name));
    if (parent && parent->gameObject()->scene() == this) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        RootAdded(*go);
    }
    go->PropagateActive();
    return go;
}

// An index that is negative or past the end appends. With three roots, 1 inserts before the second
// and 3 appends.
void Scene::RootAdded(GameObject& go, int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(&go);
    else
        roots_.insert(roots_.begin() + index, &go);
}

namespace {
// Each is listed once: the search stops where it is found.
template <class T>
void EraseOnce(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void Scene::RootRemoved(GameObject& go) {
    EraseOnce(roots_, &go);
}

void Scene::BeginLoad() {
    ++loading_;
}

void Scene::EndLoad() {
    // Loads nest: only the outermost EndLoad activates, and one without a BeginLoad does nothing.
    if (loading_ > 0 && --loading_ == 0) {
        // A copy, because an Awake may change roots_ during the loop.
        const std::vector<GameObject*> roots = roots_;
        for (GameObject* r : roots)
            if (r->transform_->parent_ == nullptr) r->PropagateActive();
    }
}

// ---- cloning ----------------------------------------------------------------------------------

namespace {

using CloneMap = std::vector<std::pair<const Object*, Object*>>;

// Binary search, so the map must already be sorted by source pointer. Null means the object lies
// outside the cloned tree.
Object* Mapped(const CloneMap& map, const Object* o) {
    auto it = std::lower_bound(map.begin(), map.end(), o,
                               [](const auto& e, const Object* k) { return e.first < k; });
    return it != map.end() && it->first == o ? it->second : nullptr;
}

// Redirects references from the source tree to its copy, and leaves those to outside objects
// alone. If a cloned door refers to its own handle and to a lamp elsewhere, the copy gets the new
// handle and the same lamp.
void RemapValue(const FieldType& t, void* p, const CloneMap& map) {
    switch (t.kind) {
        case FieldKind::Ref: {
            auto* ref = static_cast<ObjectRefBase*>(p);
            if (Object* o = ref->GetObject())
                if (Object* m = Mapped(map, o)) *ref = ObjectRefBase(m);
            break;
        }
        case FieldKind::List:
        case FieldKind::Array: {
            // Lists of plain values hold nothing to remap, so a long list of floats is not walked.
            if (t.element->kind != FieldKind::Ref && t.element->kind != FieldKind::List &&
                t.element->kind != FieldKind::Array && t.element->kind != FieldKind::Event)
                break;
            const size_t n = t.size(p);
            for (size_t i = 0; i < n; ++i) RemapValue(*t.element, t.at(p, i), map);
            break;
        }
        case FieldKind::Event:
            for (auto& call : static_cast<EventList*>(p)->calls) {
                if (GameObject* go = call.target.get())
                    if (Object* m = Mapped(map, go)) call.target = static_cast<GameObject*>(m);
                // An object passed to the call (a tab brought to the front) is the clone's too.
                if (Object* o = call.argument.ref.GetObject())
                    if (Object* m = Mapped(map, o)) call.argument.ref = ObjectRefBase(m);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Copies depth first, without waking anything. Copied references still point into the source until
// RemapCopies has run, so nothing may be activated before that.
GameObject* Scene::CopyTree(const GameObject& s, Transform* into, CloneScratch& scratch) {
    GameObject* go = NewObject(s.name, s.components_.size());
    go->tag = s.tag;
    go->layer = s.layer;
    go->activeSelf_ = s.activeSelf_;
    Transform& t = *go->transform_;
    t.lp_ = s.transform_->lp_;
    t.lr_ = s.transform_->lr_;
    t.ls_ = s.transform_->ls_;
    t.children_.reserve(s.transform_->children_.size());
    if (into) {
        t.parent_ = into;
        into->children_.push_back(&t);
    }
    scratch.map.emplace_back(&s, go);
    scratch.map.emplace_back(s.transform_, go->transform_);
    // Slot 0 is the Transform, which the new object already has and whose local pose was copied
    // above.
    for (size_t i = 1; i < s.components_.size(); ++i) {
        const Component& sc = *s.components_[i];
        // Without a factory the component cannot be rebuilt, and leaving it out would give an
        // incomplete clone.
        if (!sc.type_ || !sc.type_->create) {
            std::fprintf(stderr,
                         "scene: cannot clone '%s': a component type is not registered; "
                         "add it to a Register...Types function\n",
                         s.name.c_str());
            std::abort();
        }
        auto c = sc.type_->create();
        c->enabled_ = sc.enabled_;
        // Only registered fields are carried over; other members keep the values the factory gave
        // them. The const_cast is there because ptr takes a mutable component, though the source
        // is only read.
        for (const FieldInfo& f : sc.type_->fields)
            f.type->copy(f.ptr(*c), f.ptr(const_cast<Component&>(sc)));
        // Read before the move, as c may already be empty by the time the other argument is
        // evaluated.
        const bool wants = c->wantsUpdate_;
        Component* raw = go->Attach(std::move(c), wants);
        scratch.map.emplace_back(&sc, raw);
        scratch.clones.emplace_back(raw, &sc);
    }
    for (Transform* child : s.transform_->children_) CopyTree(*child->gameObject(), &t, scratch);
    return go;
}

void Scene::RemapCopies(CloneScratch& scratch) {
    CloneMap& map = scratch.map;
    // Mapped searches by halves, so the sort must follow the last entry and precede the first
    // lookup.
    std::sort(map.begin(), map.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [c, sc] : scratch.clones)
        for (const FieldInfo& f : sc->type_->fields)
            if (f.type->kind == FieldKind::Ref || f.type->kind == FieldKind::List ||
                f.type->kind == FieldKind::Array || f.type->kind == FieldKind::Event)
                RemapValue(*f.type, f.ptr(*c), map);
}

// All sources share one map, so a reference from one source to another leads to the other's copy.
// Cloned one by one, they would keep pointing at the originals.
void Scene::InstantiateAll(const std::vector<GameObject*>& sources) {
    ++loading_;
    CloneScratch scratch = std::move(cloneScratch_);
    scratch.map.clear();
    scratch.clones.clear();
    std::vector<GameObject*> made;
    made.reserve(sources.size());
    for (const GameObject* src : sources) {
        made.push_back(CopyTree(*src, nullptr, scratch));
        RootAdded(*made.back());
    }
    RemapCopies(scratch);
    cloneScratch_ = std::move(scratch);
    --loading_;
    // The copies alone: an Awake may add roots of its own.
    for (GameObject* go : made) go->PropagateActive();
}

GameObject* Scene::Instantiate(const GameObject& src, Transform* parent, bool worldPositionStays) {
    // Build the copy with activation held back, so every reference is remapped before Awake.
    ++loading_;
    // The lists of the last clone, with their room (a clone made meanwhile makes its own).
    CloneScratch scratch = std::move(cloneScratch_);
    scratch.map.clear();
    scratch.clones.clear();
    // Without a parent the copy is not yet linked anywhere; its place is settled below.
    GameObject* root = CopyTree(src, nullptr, scratch);
    RemapCopies(scratch);
    cloneScratch_ = std::move(scratch);

    Transform& rt = *root->transform_;
    if (parent && parent->gameObject()->scene() == this) {
        // The copy has no parent yet, so its local pose is also its world pose. A position of (1,
        // 0, 0) put under an unrotated, unscaled parent at (5, 0, 0) stays at world (1, 0, 0) with
        // worldPositionStays, and lands at (6, 0, 0) without it.
        const Vector3 wp = rt.lp_;
        const Quaternion wr = rt.lr_;
        rt.parent_ = parent;
        parent->children_.push_back(&rt);
        rt.MarkDirty();
        if (worldPositionStays) rt.SetPositionAndRotation(wp, wr);
    } else {
        RootAdded(*root);
    }
    --loading_;
    root->PropagateActive();
    return root;
}

GameObject* Scene::Instantiate(const GameObject& src, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    // Place before activation: Awake of the clone already sees its world pose.
    ++loading_;
    // The inner call lowers loading_ only to the level raised here, so activation still waits for
    // the pose.
    GameObject* go = Instantiate(src, parent, false);
    go->transform_->SetPositionAndRotation(position, rotation);
    --loading_;
    go->PropagateActive();
    return go;
}

// ---- activation -------------------------------------------------------------------------------

void Scene::Activate(GameObject& go) {
    // The size and the active flag are read again on each turn, since Awake and OnEnable may add
    // components or deactivate the object. A disabled component gets Awake too, but not OnEnable.
    for (size_t i = 1; i < go.components_.size(); ++i) {
        if (!go.activeInHierarchy_) return;
        Component& c = *go.components_[i];
        if (!c.awoken_) WakeComponent(c);
        if (go.activeInHierarchy_ && c.enabled_ && !c.enableNotified_) EnableComponent(c);
    }
}

// Passing true stops routines as well, also those of components that were already disabled.
void Scene::Deactivate(GameObject& go) {
    for (size_t i = 1; i < go.components_.size(); ++i) DisableComponent(*go.components_[i], true);
}

void Scene::WakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an Awake that toggles its own object does not run a second time.
    c.awoken_ = true;
    c.Awake();
}

void Scene::EnableComponent(Component& c) {
    if (c.enableNotified_) return;
    c.enableNotified_ = true;
    // The lists are joined before OnEnable, so the handler already finds its component in them.
    updates_.Join(c);
    // The set exists only once this scene was asked for it. Slot numbers are shared by all scenes,
    // so this one's list may be shorter than the id.
    if (c.type_ && c.type_->enabledSetId >= 0 &&
        static_cast<size_t>(c.type_->enabledSetId) < enabledSets_.size())
        if (ComponentSet* set = enabledSets_[static_cast<size_t>(c.type_->enabledSetId)].get())
            set->Join(c);
    c.OnEnable();
    // Start runs once in a component's life; enabling it again later does not queue it.
    if (!c.started_) QueueStart(c);
}

void Scene::DisableComponent(Component& c, bool stopRoutines) {
    // OnDisable answers an earlier OnEnable and is skipped if there was none. The lists are left
    // first, so the handler no longer finds its component there.
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        LeaveEnabledLists(c);
        c.OnDisable();
    }
    if (stopRoutines) c.StopAllRoutines();
}

void Scene::QueueStart(Component& c) {
    // Keeps a component to one entry, however often it is toggled before the queue runs.
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
}

namespace {
int gEnabledSets = 0;  // slots given to types so far, for every scene
int gTypeSets = 0;
}  // namespace

ComponentSet* Scene::EnabledSet(std::type_index type) const {
    return SetOf(type, true);
}

ComponentSet* Scene::TypeSet(std::type_index type) const {
    return SetOf(type, false);
}

ComponentSet* Scene::SetOf(std::type_index type, bool enabledOnly) const {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) return nullptr;
    // The slot number lives in the TypeInfo, where a negative value means none given yet.
    int& id = enabledOnly ? info->enabledSetId : info->setId;
    if (id < 0) id = enabledOnly ? gEnabledSets++ : gTypeSets++;
    auto& sets = enabledOnly ? enabledSets_ : typeSets_;
    const auto slot = static_cast<size_t>(id);
    // Slots are handed out across scenes, so a type with id 2 may come to a scene whose list holds
    // one entry; it grows to three, and the slot between stays null.
    if (slot >= sets.size()) sets.resize(slot + 1);
    if (!sets[slot]) {
        // Once, from what the scene holds now; joins and leaves keep it from then on.
        sets[slot] = std::make_unique<ComponentSet>(enabledOnly ? ComponentSet::EnabledOfType
                                                                : ComponentSet::OfType);
        ComponentSet& set = *sets[slot];
        // Matches the exact registered type, so components of derived types do not join.
        ForEachObject([&](GameObject& go) {
            for (const auto& c : go.components_)
                if (c->type_ == info && (!enabledOnly || c->enableNotified_)) set.Join(*c);
        });
    }
    return sets[slot].get();
}

// Handles the set of all components of the type; the enabled set is joined in EnableComponent.
void Scene::ComponentAttached(Component& c) {
    if (c.type_ && c.type_->setId >= 0 && static_cast<size_t>(c.type_->setId) < typeSets_.size())
        if (ComponentSet* set = typeSets_[static_cast<size_t>(c.type_->setId)].get()) set->Join(c);
}

void Scene::LeaveEnabledLists(Component& c) {
    updates_.Leave(c);
    if (c.type_ && c.type_->enabledSetId >= 0 &&
        static_cast<size_t>(c.type_->enabledSetId) < enabledSets_.size())
        if (ComponentSet* set = enabledSets_[static_cast<size_t>(c.type_->enabledSetId)].get())
            set->Leave(c);
}

// Leaves the type's full set as well, which keeps disabled components and so is untouched by
// DisableComponent.
void Scene::ForgetComponent(Component& c) {
    LeaveEnabledLists(c);
    if (c.type_ && c.type_->setId >= 0 && static_cast<size_t>(c.type_->setId) < typeSets_.size())
        if (ComponentSet* set = typeSets_[static_cast<size_t>(c.type_->setId)].get()) set->Leave(c);
}

// ---- destruction ------------------------------------------------------------------------------

void Scene::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The object may be gone before the delay ends, so the timer holds a reference that then
        // resolves to null.
        ObjectRefBase ref(object);
        // Has no owner and counts game time, so the delay stands still while timeScale is 0.
        AddTimer(nullptr, delay, [this, ref] {
            if (Object* o = ref.GetObject()) Destroy(o, 0);
        });
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Objects of another scene are ignored, and a second request for the same object is
        // dropped.
        if (go->scene_ != this || go->destroyPending_) return;
        go->destroyPending_ = true;
    } else if (dynamic_cast<Transform*>(object)) {
        return;  // a Transform goes with its object only
    }
    // Carried out by RunDestroys at the end of the frame, so the object is still usable until
    // then.
    pendingDestroy_.emplace_back(object);
}

// Does not wait for the end of the frame, so pointers the caller holds to the object are dangling
// on return.
void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->scene_ == this) DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    }
}

namespace {
// g and everything below it, depth first.
void CollectSubtree(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    for (Transform* c : g.transform().children()) CollectSubtree(*c->gameObject(), out);
}
}  // namespace

void Scene::DestroyNow(GameObject& go) {
    // The list of the last call, with its room (a destruction run meanwhile makes its own).
    std::vector<GameObject*> subtree = std::move(subtreeScratch_);
    subtree.clear();
    CollectSubtree(go, subtree);
    // OnDisable (and routines stop) through the usual path, then OnDestroy for what woke.
    for (GameObject* g : subtree) g->destroyPending_ = true;
    // Must follow the flags and precede the OnDestroy loop, so that OnDisable comes before
    // OnDestroy.
    go.PropagateActive();
    for (GameObject* g : subtree)
        for (size_t i = 1; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.awoken_) {
                // Cleared before the call, so a nested destruction does not run OnDestroy twice.
                // Components that never woke get no OnDestroy.
                c.awoken_ = false;
                c.OnDestroy();
            }
        }
    // OnDestroy may have added children; take them along.
    subtree.clear();
    CollectSubtree(go, subtree);

    // Detaches the top of the subtree first, so walks from the remaining scene no longer reach it.
    if (Transform* p = go.transform_->parent_)
        EraseOnce(p->children_, go.transform_);
    else
        RootRemoved(go);
    // The list has parents before children, so going backwards frees the children first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        g->transform_->children_.clear();
        g->transform_->parent_ = nullptr;
        const int32_t idx = g->ownerIndex_;
        if (idx < 0) continue;
        // Removes by swapping with the last slot, in constant time and without keeping order.
        // Taking B out of {A, B, C, D} moves D into slot 1 and sets D's ownerIndex_ to 1.
        std::unique_ptr<GameObject> dead = std::move(owned_[idx]);
        if (idx != static_cast<int32_t>(owned_.size()) - 1) {
            owned_[idx] = std::move(owned_.back());
            owned_[idx]->ownerIndex_ = idx;
        }
        owned_.pop_back();
        g->ownerIndex_ = -1;
        // Freed only once owned_ and its indices are consistent again, as destructors may call
        // back into the scene.
        dead.reset();
    }
    subtree.clear();
    subtreeScratch_ = std::move(subtree);
}

void Scene::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    GameObject* go = c.go_;
    if (!go) return;
    DisableComponent(c, true);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    auto& list = go->components_;
    // Searched only now, because OnDisable and OnDestroy may have changed the list.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Keeps the component alive until the list has been closed up, so its destructor does
            // not run in the middle of the erase.
            std::unique_ptr<Component> dead = std::move(*it);
            list.erase(it);
            break;
        }
}

void Scene::RunDestroys() {
    // OnDestroy may queue more, which goes in the same frame, up to 64 rounds; anything beyond
    // waits for the next call.
    for (int guard = 0; !pendingDestroy_.empty() && guard < 64; ++guard) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch) {
            // Null when the object already went, for instance together with its parent.
            Object* o = ref.GetObject();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void Scene::Clear() {
    // A copy, since DestroyNow removes entries from roots_.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (Object::Resolve(r->Id()) == r) DestroyNow(*r);
    // Objects created by OnDestroy handlers during the teardown.
    while (!roots_.empty()) DestroyNow(*roots_.front());
    // Emptied after the objects are gone, because their handlers may still have queued work.
    pendingDestroy_.clear();
    pendingStarts_.clear();
    timers_.clear();
    routines_.Clear();
    updates_.Clear();
    for (auto& set : enabledSets_)
        if (set) set->Clear();
    for (auto& set : typeSets_)
        if (set) set->Clear();
    fixedAccumulator_ = 0;
    // Systems and clear hooks come last, when no objects are left and the queues are empty.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Clear(*this);
    for (auto& hook : clearHooks_) hook(*this);
}

// ---- finding ----------------------------------------------------------------------------------

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Depth first, parents before children and siblings in order, inactive objects included. The
    // live lists are walked, so fn must not add, remove or move objects.
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        fn(g);
        for (Transform* c : g.transform_->children_) walk(*c->gameObject());
    };
    for (GameObject* r : roots_) walk(*r);
}

// Gives the order of ForEachObject from the parent links alone. With a at depth 3 and b at depth
// 1, a climbs two levels: if that reaches b, then b is its ancestor and comes first, otherwise
// both climb until they are siblings.
bool Scene::WalkedBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    auto depth = [](const Transform* t) {
        int d = 0;
        for (; t->parent(); t = t->parent()) ++d;
        return d;
    };
    const Transform* ta = &a.transform();
    const Transform* tb = &b.transform();
    int da = depth(ta), db = depth(tb);
    // An object comes before everything below it.
    while (da > db) {
        ta = ta->parent();
        if (ta == tb) return false;
        --da;
    }
    while (db > da) {
        tb = tb->parent();
        if (tb == ta) return true;
        --db;
    }
    // Two roots both have a null parent, so the loop ends there too.
    while (ta->parent() != tb->parent()) {
        ta = ta->parent();
        tb = tb->parent();
    }
    return ta->GetSiblingIndex() < tb->GetSiblingIndex();
}

// Returns the first match in walking order, inactive objects included, or null.
GameObject* Scene::FindByName(std::string_view name) const {
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
        if (g.name == name) return &g;
        for (Transform* c : g.transform_->children_)
            if (GameObject* f = walk(*c->gameObject())) return f;
        return nullptr;
    };
    for (GameObject* r : roots_)
        if (GameObject* f = walk(*r)) return f;
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    // Without a slash the name may be at any depth. With one, "A/B/C" takes A among the roots only
    // and looks for "B/C" below it; roots of the same name are tried in turn.
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return FindByName(path);
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    for (GameObject* r : roots_)
        if (r->name == head)
            if (Transform* t = r->transform_->Find(rest)) return t->gameObject();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        // The walk cannot be cut short, so later matches are passed over to keep the first.
        if (!found && g.activeInHierarchy() && g.tag == tag) found = &g;
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag == tag) out.push_back(&g);
    });
    return out;
}

// ---- the frame --------------------------------------------------------------------------------

void Scene::AddPhaseHook(Phase phase, std::function<void(Scene&)> hook) {
    hooks_[static_cast<size_t>(phase)].push_back(std::move(hook));
}

void Scene::AddClearHook(std::function<void(Scene&)> hook) {
    clearHooks_.push_back(std::move(hook));
}

void Scene::RunHooks(Phase phase) {
    // Systems run before hooks. They are reached by index, so one added during the loop does not
    // upset it; a hook, however, must not add to its own phase.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Run(phase, *this);
    for (auto& hook : hooks_[static_cast<size_t>(phase)]) hook(*this);
}

void Scene::Step(float dt) {
    ++frame_;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    // Time is summed in double and then narrowed, because a float sum would lose small steps in a
    // long run.
    Time::timeD += Time::deltaTime;
    Time::unscaledTimeD += dt;
    Time::time = static_cast<float>(Time::timeD);
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeD);

    RunHooks(Phase::Input);
    RunPendingStarts();
    // Leftover time carries over: with a fixed step of 0.02, a frame of 0.05 runs two steps and
    // leaves 0.01.
    fixedAccumulator_ += Time::deltaTime;
    for (int i = 0;
         i < kMaxFixedStepsPerFrame && fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime;
         ++i) {
        RunHooks(Phase::Physics);
        fixedAccumulator_ -= Time::fixedDeltaTime;
    }
    // Reached after the step limit: a frame of 0.5 at a step of 0.02 runs eight, and the remaining
    // 0.34 is dropped.
    if (fixedAccumulator_ > Time::fixedDeltaTime) fixedAccumulator_ = 0;  // fell behind: drop
    RunUpdates();
    RunHooks(Phase::Navigation);
    RunRoutines();
    RunHooks(Phase::Tweens);
    RunTimers();
    RunDestroys();

    // Reloads at the end of the frame, when no component's update or routine is still running. The
    // flag is cleared first, so a request made during the reload counts for the next frame.
    if (reloadRequested_) {
        reloadRequested_ = false;
        Clear();
        if (reloader_) reloader_(*this);
    }
}

void Scene::RunPendingStarts() {
    auto earlier = [](Component* a, Component* b) {
        // A component without a registered type counts as order 0.
        const int oa = a->type_ ? a->type_->executionOrder : 0;
        const int ob = b->type_ ? b->type_->executionOrder : 0;
        return oa < ob;
    };
    // Components queued by a Start are started in the same frame, up to 64 rounds.
    for (int guard = 0; !pendingStarts_.empty() && guard < 64; ++guard) {
        // The lists of the last batch, with their room.
        std::vector<Component*> batch = std::move(startBatch_);
        std::vector<ObjectRefBase> refs = std::move(startRefs_);
        batch.clear();
        for (auto& ref : pendingStarts_)
            if (Object* o = ref.GetObject()) batch.push_back(static_cast<Component*>(o));
        pendingStarts_.clear();
        // Stable, so equal orders keep the order they were queued in: 0, -5, 0 starts the -5 first
        // and then the two zeros as they came. A batch already in order skips the sort and its
        // buffer.
        if (!std::is_sorted(batch.begin(), batch.end(), earlier))
            std::stable_sort(batch.begin(), batch.end(), earlier);
        refs.clear();
        for (Component* c : batch) refs.emplace_back(c);
        startBatch_ = std::move(batch);
        for (auto& ref : refs) {
            // A Start may destroy another component of the batch.
            auto* c = static_cast<Component*>(ref.GetObject());
            if (!c) continue;
            // Cleared before the test, so that a component hidden now can be queued again when it
            // is enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when shown
            c->started_ = true;
            c->Start();
        }
        startRefs_ = std::move(refs);
    }
}

void Scene::RunUpdates() {
    updates_.Run();
}

void Scene::StartRoutineState(const std::shared_ptr<detail::RoutineState>& state) {
    routines_.Start(state);
}

void Scene::RunRoutines() {
    routines_.Run(frame_);
}

void Scene::AddTimer(Component* owner, double delay, std::function<void()> fn) {
    // seq breaks ties between equal due times. hasOwner is kept apart because a timer without an
    // owner and one whose owner was destroyed both resolve to null, yet only the first may run.
    timers_.push_back(Timer{Time::timeD + delay, timerSeq_++, ObjectRefBase(owner),
                            owner != nullptr, std::move(fn)});
}

void Scene::CancelTimers(Component* owner) {
    std::erase_if(timers_,
                  [owner](const Timer& t) { return t.hasOwner && t.owner.GetObject() == owner; });
}

void Scene::RunTimers() {
    if (timers_.empty()) return;
    // Due timers are taken out before any runs, so callbacks may add timers freely; one added with
    // no delay runs in the next frame.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= Time::timeD + kTimeEpsilon) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // Sorted by due time, so 1.0 runs before 1.2 even if both fall in one long frame.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // The owner is looked up just before its call, as an earlier callback may have destroyed it.
    for (Timer& t : due)
        if (!t.hasOwner || t.owner.GetObject()) t.fn();
}

// ---- the game's conveniences ------------------------------------------------------------------

void SceneManager::LoadScene(int) {
    if (Scene* s = Scene::Current()) s->RequestReload();
}

GameObject* Instantiate(const GameObject& src, Transform* parent) {
    // The parent's scene takes precedence over the current one; with neither, the result is null.
    Scene* s = parent ? parent->gameObject()->scene() : Scene::Current();
    return s ? s->Instantiate(src, parent) : nullptr;
}

GameObject* Instantiate(const GameObject& src, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Scene* s = parent ? parent->gameObject()->scene() : Scene::Current();
    return s ? s->Instantiate(src, position, rotation, parent) : nullptr;
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    Scene* s = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(object))
        s = go->scene();
    else if (auto* c = dynamic_cast<Component*>(object))
        s = c->gameObject() ? c->gameObject()->scene() : nullptr;
    // A component not attached to an object has no scene, and the call does nothing.
    if (s) s->Destroy(object, delay);
}

}  // namespace hl
