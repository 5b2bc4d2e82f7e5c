/*
 * Loads a scene file by copying a kept build of it, or builds it anew when the order its
 * components were attached in rules a copy out.
 */
#include "platform/data/SceneSnapshot.h"

#include "platform/data/SceneLoader.h"

namespace hl {

namespace {

// Whether the tree's objects and components came to be in the order a copy makes them.
bool MadeInCopyOrder(const GameObject& go, uint64_t& last) {
    // The order must rise along the whole walk, across roots too. A parent with 1, 2 and 4 whose
    // child has 3 fails at the child.
    for (const auto& c : go.components()) {
        if (c->attachOrder() <= last) return false;
        last = c->attachOrder();
    }
    for (const Transform* child : go.transform().children())
        if (!MadeInCopyOrder(*child->gameObject(), last)) return false;
    return true;
}

}  // namespace

SceneSnapshot::SceneSnapshot(const SceneDocument& doc, const TemplateLibrary& templates)
    : doc_(doc), templates_(templates) {}

SceneSnapshot::~SceneSnapshot() = default;

bool SceneSnapshot::Load(Scene& scene, DataErrors& errors) {
    if (!kept_) {
        auto kept = std::make_unique<Scene>(true);
        if (!LoadScene(*kept, doc_, templates_, errors)) return false;
        uint64_t last = 0;
        copies_ = true;
        for (const GameObject* root : kept->roots())
            copies_ = copies_ && MadeInCopyOrder(*root, last);
        // Kept only after a successful build, so a failed load is tried afresh.
        kept_ = std::move(kept);
    }
    if (!copies_) return LoadScene(scene, doc_, templates_, errors);
    scene.BeginLoad();
    scene.InstantiateAll(kept_->roots());
    scene.EndLoad();
    return true;
}

}  // namespace hl
