/*
 * Shows the hint at most once per scene start and takes it away by one of two paths. Start decides
 * whether it appears, Update moves it when play begins and hides it when play ends, and
 * PlayerDragged hides it and stores the key. isShown gates both later steps, so they do nothing
 * when Start left the hint off.
 */
#include "game/crowd/DragHint.h"

#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace hl {

void DragHint::Awake() {
    Instance = this;
}

void DragHint::Start() {
    // After the game manager's first frame, which chose the level.
    const GameManager* gm = GameManager::Instance;
    if (!gm || gm->activeLevel != 0 || SaveStore::GetInt(SaveKeys::IsDragHintDone, 0) == 1) return;
    GameObject* shown = hint.get();
    if (!shown) return;
    isShown = true;
    Transform& t = shown->transform();
    t.SetLocalScale(Vector3(0));
    shown->SetActive(true);
    Tween::Scale(t, Vector3(1), kScaleInDuration).SetEase(Ease::OutBack);
}

void DragHint::Update() {
    if (!isShown) return;
    // The level's end panels take the screen; the hint comes back on the next try.
    const GameManager* gm = GameManager::Instance;
    if (gm && gm->isPlaying && !levelStarted_) {
        levelStarted_ = true;
        if (GameObject* shown = hint.get())
            if (auto* rect = shown->GetComponent<RectTransform>())
                rect->anchoredPosition = playPosition;
    }
    // isPlaying is also false before the run begins, so without levelStarted_ the hint would
    // vanish on its first frame.
    if (levelStarted_ && gm && !gm->isPlaying) Hide();
}

void DragHint::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void DragHint::PlayerDragged() {
    DragHint* self = Instance.get();
    if (!self || !self->isShown) return;
    self->Hide();
    SaveStore::SetInt(SaveKeys::IsDragHintDone, 1);
}

void DragHint::Hide() {
    isShown = false;
    if (GameObject* shown = hint.get()) {
        // Stops a scale-in that may still be running before the object is switched off.
        Tween::Kill(&shown->transform());
        shown->SetActive(false);
    }
}

}  // namespace hl
