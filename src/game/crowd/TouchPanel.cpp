/*
 * Turns pointer drags into crowd movement as shares of the screen, so a drag of 108 pixels on a
 * 1080 wide screen moves by 0.1 on any display.
 */
#include "game/crowd/TouchPanel.h"

#include "game/crowd/CharacterParent.h"
#include "game/crowd/DragHint.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace hl {

void TouchPanel::OnDrag(const PointerEventData& data) {
    CharacterParent* crowd = CharacterParent::instance.get();
    if (!crowd) return;
    Vector2 screen = EventSystem::ScreenSizeOf(gameObject()->scene());
    if (screen.x <= 0 || screen.y <= 0) return;
    crowd->SetHorizontalMovement(data.delta.x / screen.x, data.delta.y / screen.y);
    // A drag before the crowd runs must not use up the hint.
    if (crowd->isMoving) DragHint::PlayerDragged();
}

void TouchPanel::OnEndDrag(const PointerEventData&) {}

void TouchPanel::OnPointerUp(const PointerEventData&) {
    if (CharacterParent* crowd = CharacterParent::instance.get())
        crowd->SetHorizontalMovement(0, 0);
}

}  // namespace hl
