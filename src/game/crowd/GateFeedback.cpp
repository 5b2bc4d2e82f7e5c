/*
 * Answers one gate passage with a colour flash, a scale punch and a floating label. The gate's
 * part comes first and needs no template; without a popupTemplate the method stops there. The
 * label lives for popupTime, and its tweens are all fitted inside that time.
 */
#include "game/crowd/GateFeedback.h"

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

namespace hl {

namespace {

// The label grows in from this share of its size.
constexpr float kPopupStartSize = 0.4f;
constexpr float kPopupGrowTime = 0.25f;

}  // namespace

void GateFeedback::Awake() {
    instance = this;
}

std::string GateFeedback::ChangeText(int change) {
    // Widened before negating, because the lowest int has no positive counterpart in int.
    if (change < 0) return "\u2212" + std::to_string(-static_cast<long long>(change));
    return "+" + std::to_string(change);
}

void GateFeedback::GateActed(GameObject& gate, int change, Transform* carrier) {
    if (auto* renderer = gate.GetComponent<MeshRenderer>()) {
        Tween::Kill(renderer, false);
        Color& color = renderer->material().color;
        const Color rest = color;
        color = flashColor;
        Tween::ColorTo(*renderer, color, rest, flashTime);
    }
    Transform& t = gate.transform();
    Tween::PunchScale(t, t.localScale() * popStrength, popTime, 6, 0.5f);

    GameObject* popupSource = popupTemplate.get();
    if (!popupSource) return;
    Scene* scene = gameObject()->scene();
    const Vector3 at = t.position() + Vector3(0, popupHeight, 0);
    GameObject* popup = scene->Instantiate(*popupSource, at, math::Identity());
    if (!popup) return;
    scene->Destroy(popup, popupTime);
    Transform& p = popup->transform();
    // Parented before the move below, which works in local space and must start from the position
    // under the carrier.
    if (carrier) p.SetParent(carrier, true);
    Tween::LocalMove(p, p.localPosition() + Vector3(0, popupRise, 0), popupTime);
    TextMesh* label = popup->GetComponent<TextMesh>();
    if (!label) return;
    label->text = ChangeText(change);
    label->color = change > 0 ? growColor : change < 0 ? shrinkColor : neutralColor;
    const float size = label->fontSize;
    ObjectRef<TextMesh> ref(label);
    // A label of size 10 starts at 4 and grows to 10 in 0.25 s.
    label->fontSize = size * kPopupStartSize;
    Tween::Float(
        label, [ref] { return ref ? ref->fontSize : 0.0f; },
        [ref](float v) {
            if (ref) ref->fontSize = v;
        },
        size, kPopupGrowTime)
        .SetEase(Ease::OutBack);
    // The fade takes the second half: with popupTime 1 it waits 0.5 s and runs 0.5 s.
    Color clear = label->color;
    clear.a = 0;
    Tween::ColorTo(*label, label->color, clear, popupTime * 0.5f).SetDelay(popupTime * 0.5f);
}

}  // namespace hl
