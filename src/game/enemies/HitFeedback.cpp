#include "game/enemies/HitFeedback.h"

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace hl {

MeshRenderer* HitFeedback::Body() const {
    // The body is the first renderer below the zombie, as for its life and death colours.
    return gameObject()->GetComponentInChildren<MeshRenderer>(true);
}

void HitFeedback::Hit(const Color& bodyColor) {
    MeshRenderer* body = Body();
    if (!body) return;
    // A hit during the last one's flash starts it again rather than stacking a second tween.
    Tween::Kill(body, false);
    Color& color = body->material().color;
    color = flashColor;
    Tween::ColorTo(*body, color, bodyColor, flashTime).SetEase(Ease::Linear);
}

void HitFeedback::Killed() {
    if (MeshRenderer* body = Body()) Tween::Kill(body, false);
    GameObject* burst = deathBurst.get();
    if (!burst) return;
    Scene* scene = gameObject()->scene();
    const Vector3 at = transform()->position() + Vector3(0, burstHeight, 0);
    if (GameObject* made = scene->Instantiate(*burst, at, math::Identity()))
        scene->Destroy(made, burstLife);
}

}  // namespace hl
