#include "game/meta/PauseMenu.h"

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Input.h"

namespace hl {

bool PauseMenu::IsPaused() {
    const PauseMenu* menu = Instance.get();
    return menu && menu->isPaused;
}

void PauseMenu::Awake() {
    Instance = this;
    wasFocused_ = Application::isFocused;
}

void PauseMenu::Update() {
    if (Input::GetKeyDown(kPauseKey)) {
        if (isPaused)
            Resume();
        else
            Pause();
    }
    // Only the moment the focus goes: a player who comes back resumes with the panel.
    if (wasFocused_ && !Application::isFocused) Pause();
    wasFocused_ = Application::isFocused;
}

void PauseMenu::OnDestroy() {
    // A scene that goes while paused (a reload, the end of the run) must not leave time stopped.
    if (isPaused) Time::timeScale = timeScaleBefore_;
    if (Instance.get() == this) Instance = nullptr;
}

void PauseMenu::Pause() {
    if (isPaused) return;
    isPaused = true;
    timeScaleBefore_ = Time::timeScale;
    Time::timeScale = 0;
    if (GameObject* panel = panelPause.get()) {
        Transform& t = panel->transform();
        Tween::Kill(&t);
        t.SetLocalScale(Vector3(0));
        panel->SetActive(true);
        Tween::Scale(t, Vector3(1), kScaleInDuration).SetEase(Ease::OutBack).SetIgnoreTimeScale();
    }
}

void PauseMenu::Resume() {
    if (!isPaused) return;
    isPaused = false;
    Time::timeScale = timeScaleBefore_;
    if (GameObject* panel = panelPause.get()) {
        Tween::Kill(&panel->transform());
        panel->SetActive(false);
    }
}

void PauseMenu::QuitGame() {
    if (Scene* scene = gameObject()->scene()) scene->RequestQuit();
}

}  // namespace hl
