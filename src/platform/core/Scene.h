#pragma once
// The scene: owner of every GameObject, and the frame loop. Step() reads as the frame's phases:
//   1. input and UI events      (hooks of Phase::Input)
//   2. pending Starts            (by execution order, then creation order)
//   3. fixed physics steps       (hooks of Phase::Physics; trigger events are sent inside them)
//   4. Update
//   5. navigation                (hooks of Phase::Navigation: agents move after the game steered)
//   6. resumed routines
//   7. tweens                    (hooks of Phase::Tweens)
//   8. timed calls               (Invoke and delayed Destroy)
//   9. destruction of what was destroyed this frame
//  10. a requested reload
// Rendering and present are the host's, after Step (app/Frame.h shows the whole frame).
// Engine services that need a per-scene state (physics world, tweens, navigation, UI events) are
// SceneSystems: created on first use with scene.System<T>(), called in every phase.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/ComponentSet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/UpdateList.h"

namespace hl {

enum class Phase { Input, Physics, Navigation, Tweens, Count };

class Scene;

// A per-scene engine service. Run is called for every phase of every frame, in creation order;
// Clear when the scene is cleared (objects are gone by then).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void Run(Phase, Scene&) {}
    virtual void Clear(Scene&) {}
};

class Scene {
  public:
    // An asset scene holds templates: its objects are never activated, woken or stepped.
    explicit Scene(bool assets = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in; Instantiate without a parent and the static finds use it.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    bool isAssets() const { return assets_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep copy of src (from any scene) with field values; references into the copied tree
    // point to the copies. An active clone is woken inside this call.
    GameObject* Instantiate(const GameObject& src, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& src, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    // Copies of the trees of sources (from any one scene), made in this order as roots of this
    // scene; references among any of them point to the copies. They wake after all exist.
    void InstantiateAll(const std::vector<GameObject*>& sources);
    // A GameObject goes with its subtree; a Component alone. Happens at the frame's destruction
    // phase (or after delay seconds); references read null from then on.
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);

    // "A/B/C" from a root, or a bare name found depth first (active or not).
    GameObject* Find(std::string_view pathOrName) const;
    GameObject* FindByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Depth first over every object, in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    // Whether ForEachObject reaches a before b (both in the same scene).
    static bool WalkedBefore(const GameObject& a, const GameObject& b);
    // The enabled components of type T on active objects, in order of attachment: what a
    // frame needs of the many objects, without walking the hidden and pooled ones. The list is
    // kept from the first call on (T must be a registered type). fn may enable and disable
    // components; those enabled meanwhile are not visited.
    template <class T, class F>
    void ForEachEnabled(F&& fn) const;
    // Every component of type T in the scene, shown or not, in order of attachment; kept as
    // ForEachEnabled's lists are.
    template <class T, class F>
    void ForEachOfType(F&& fn) const;
    // Those of ForEachOfType attached after the component whose attachOrder is `after`: a
    // caller that remembers how far it looked visits only what came since.
    template <class T, class F>
    void ForEachOfTypeAttachedAfter(uint64_t after, F&& fn) const;
    size_t objectCount() const { return owned_.size(); }

    // While loading, activation is held back so that every object exists before any Awake.
    void BeginLoad();
    void EndLoad();

    void Step(float dt);
    // Destroys everything (OnDisable/OnDestroy run), stops routines and timers.
    void Clear();
    // Clear and run the reloader at the end of this frame.
    void RequestReload() { reloadRequested_ = true; }
    void SetReloader(std::function<void(Scene&)> reloader) { reloader_ = std::move(reloader); }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void AddPhaseHook(Phase phase, std::function<void(Scene&)> hook);
    // Called by Clear, so systems can drop what belonged to the old objects.
    void AddClearHook(std::function<void(Scene&)> hook);

    uint64_t frame() const { return frame_; }

    // The scene's system of type T, created on first use (T must be default-constructible).
    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    // Engine internals used by components.
    void AddTimer(Component* owner, double delay, std::function<void()> fn);
    void CancelTimers(Component* owner);
    void StartRoutineState(const std::shared_ptr<detail::RoutineState>& state);

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct CloneScratch {
        std::vector<std::pair<const Object*, Object*>> map;  // originals to copies
        std::vector<std::pair<Component*, const Component*>> clones;
    };

    struct Timer {
        double due;
        uint64_t seq;
        ObjectRefBase owner;
        bool hasOwner;
        std::function<void()> fn;
    };

    bool CanActivate() const { return !assets_ && loading_ == 0; }
    ComponentSet* EnabledSet(std::type_index type) const;
    ComponentSet* TypeSet(std::type_index type) const;
    ComponentSet* SetOf(std::type_index type, bool enabledOnly) const;
    void ComponentAttached(Component& c);
    // A component going away leaves every list of the scene; one disabled, those of the
    // enabled ones.
    void ForgetComponent(Component& c);
    void LeaveEnabledLists(Component& c);
    GameObject* NewObject(std::string name, size_t components = 1);
    GameObject* CopyTree(const GameObject& src, Transform* into, CloneScratch& scratch);
    // References of the copies made into scratch turned from the originals to the copies.
    static void RemapCopies(CloneScratch& scratch);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c, bool stopRoutines);
    void QueueStart(Component& c);
    void RootAdded(GameObject& go, int index = -1);
    void RootRemoved(GameObject& go);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void RunHooks(Phase phase);
    void RunPendingStarts();
    void RunUpdates();
    void RunRoutines();
    void RunTimers();
    void RunDestroys();

    bool assets_;
    int loading_ = 0;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    UpdateList updates_;
    // By TypeInfo::enabledSetId: kept as components come and go, made on first use.
    mutable std::vector<std::unique_ptr<ComponentSet>> enabledSets_;
    mutable std::vector<std::unique_ptr<ComponentSet>> typeSets_;  // by TypeInfo::setId
    std::vector<ObjectRefBase> pendingStarts_;
    RoutineScheduler routines_;
    std::vector<Timer> timers_;
    uint64_t timerSeq_ = 0;
    std::vector<ObjectRefBase> pendingDestroy_;
    // Lists kept for their room between calls, taken by the call that uses them.
    CloneScratch cloneScratch_;
    std::vector<GameObject*> subtreeScratch_;
    std::vector<Component*> startBatch_;
    std::vector<ObjectRefBase> startRefs_;
    std::vector<std::vector<std::function<void(Scene&)>>> hooks_;
    std::vector<std::function<void(Scene&)>> clearHooks_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    std::function<void(Scene&)> reloader_;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
    uint64_t frame_ = 0;
    double fixedAccumulator_ = 0;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.GetComponent<T>();
    });
    return found;
}

namespace detail {
// Walks a set in order. The components, their objects and transforms lie all over the heap:
// those of the entries a few places ahead are asked for while the current one is visited,
// each stage reading a pointer that the stage before brought in.
template <class T, class F>
void VisitSet(ComponentSet& set, F&& fn, uint64_t after = 0) {
    constexpr size_t kAhead = 6;
    set.Settle();
    ComponentSet::Visit visit(set);
    const std::vector<ComponentSet::Entry>& entries = set.entries();
    const size_t n = entries.size();
    size_t first = 0;
    if (after > 0)
        first =
            static_cast<size_t>(std::upper_bound(entries.begin(), entries.end(), after,
                                                 [](uint64_t order, const ComponentSet::Entry& e) {
                                                     return order < e.order;
                                                 }) -
                                entries.begin());
    auto prefetch = [](const void* p) {
        const char* b = static_cast<const char*>(p);
        __builtin_prefetch(b);
        __builtin_prefetch(b + 64);
        __builtin_prefetch(b + 128);
    };
    for (size_t i = first; i < n; ++i) {
        if (i + 3 * kAhead < n)
            if (const Component* c = entries[i + 3 * kAhead].component) prefetch(c);
        if (i + 2 * kAhead < n)
            if (const Component* c = entries[i + 2 * kAhead].component)
                if (const GameObject* go = c->gameObject()) prefetch(go);
        if (i + kAhead < n)
            if (const Component* c = entries[i + kAhead].component)
                if (const GameObject* go = c->gameObject()) prefetch(&go->transform());
        if (Component* c = entries[i].component) fn(*static_cast<T*>(c));
    }
}
}  // namespace detail

template <class T, class F>
void Scene::ForEachEnabled(F&& fn) const {
    if (ComponentSet* set = EnabledSet(typeid(T))) detail::VisitSet<T>(*set, fn);
}

template <class T, class F>
void Scene::ForEachOfType(F&& fn) const {
    if (ComponentSet* set = TypeSet(typeid(T))) detail::VisitSet<T>(*set, fn);
}

template <class T, class F>
void Scene::ForEachOfTypeAttachedAfter(uint64_t after, F&& fn) const {
    if (ComponentSet* set = TypeSet(typeid(T))) detail::VisitSet<T>(*set, fn, after);
}

template <class T>
T& Scene::System() {
    if (T* t = FindSystem<T>()) return *t;
    auto p = std::make_unique<T>();
    T& ref = *p;
    systems_.emplace_back(typeid(T), std::move(p));
    return ref;
}

template <class T>
T* Scene::FindSystem() const {
    for (auto& [type, sys] : systems_)
        if (type == typeid(T)) return static_cast<T*>(sys.get());
    return nullptr;
}

// What the game calls to reload its one scene.
struct SceneManager {
    static void LoadScene(int index);
};

// Conveniences on the current scene.
GameObject* Instantiate(const GameObject& src, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& src, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0);

}  // namespace hl
