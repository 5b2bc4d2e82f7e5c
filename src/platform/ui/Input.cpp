/*
 * Answers input questions from the processed state of the current scene's event system. The system
 * is looked up anew on each call and nothing is stored here, so a change of scene takes effect at
 * once.
 */
#include "platform/ui/Input.h"

#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace hl {

namespace {
// Null when there is no current scene or it has no event system, so each caller checks before use.
const EventSystem* Events() {
    const Scene* scene = Scene::Current();
    return scene ? scene->FindSystem<EventSystem>() : nullptr;
}
}  // namespace

bool Input::GetKey(std::string_view key) {
    const EventSystem* es = Events();
    return es && es->GetKey(key);
}

bool Input::GetKeyDown(std::string_view key) {
    const EventSystem* es = Events();
    return es && es->GetKeyDown(key);
}

bool Input::GetKeyUp(std::string_view key) {
    const EventSystem* es = Events();
    return es && es->GetKeyUp(key);
}

Vector2 Input::mousePosition() {
    const EventSystem* es = Events();
    return es ? es->pointerPosition() : Vector2(0, 0);
}

bool Input::GetMouseButton(int button) {
    const EventSystem* es = Events();
    // The single pointer stands for button 0, so other buttons read as not held.
    return button == 0 && es && es->pointerHeld();
}

bool Input::GetMouseButtonDown(int button) {
    const EventSystem* es = Events();
    return button == 0 && es && es->pointerWentDown();
}

bool Input::GetMouseButtonUp(int button) {
    const EventSystem* es = Events();
    return button == 0 && es && es->pointerWentUp();
}

// There is one pointer, so the count never exceeds 1, and it falls to 0 in the frame that
// processes the release.
int Input::touchCount() {
    const EventSystem* es = Events();
    return es && es->pointerHeld() ? 1 : 0;
}

}  // namespace hl
