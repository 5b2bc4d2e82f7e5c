/*
 * Keeps the camera at a set of distances and angles from the followed target. Update writes the
 * position and rotation every frame while isFollow is set, so a move that tweens the camera itself
 * must clear isFollow first, as the finish and shop moves do. The corner move tweens the distances
 * instead and leaves following on. In a creative build Start loads the distances and angles from
 * the save, and ChangeValue stores slider changes there.
 */
#include "game/crowd/CameraMovement.h"

#include <charconv>
#include <string_view>

#include "game/flow/SaveKeys.h"
#include "game/services/KestovaManager.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hl {

// Gives the shortest text that reads back as the same float, so 12 becomes "12" and 0.5 becomes
// "0.5". to_chars writes no terminator, hence the string is built from the range.
std::string FormatReal(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

void CameraMovement::Start() {
    KestovaManager* kestova = KestovaManager::instance.get();
    if (!kestova || !kestova->isCreativeBuild) return;
    upwardDistance = SaveStore::GetFloat(SaveKeys::UpwardDistance, 15);
    forwardDistance = SaveStore::GetFloat(SaveKeys::ForwardDistance, 12);
    rightDistance = SaveStore::GetFloat(SaveKeys::RightDistance, 0);
    rotationXValue = SaveStore::GetFloat(SaveKeys::RotationXValue, 50);
    rotationYValue = SaveStore::GetFloat(SaveKeys::RotationYValue, 0);
    // Showing the stored values must not write them back through the sliders'
    // events.
    auto put = [](const ObjectRef<Slider>& s, float v) {
        if (s) s->SetValueWithoutNotify(v);
    };
    put(posXSlider, rightDistance);
    put(posYSlider, upwardDistance);
    put(posZSlider, forwardDistance);
    put(rotXSlider, rotationXValue);
    put(rotYSlider, rotationYValue);
    ShowValue(posXSliderText, rightDistance);
    ShowValue(posYSliderText, upwardDistance);
    ShowValue(posZSliderText, forwardDistance);
    ShowValue(rotXSliderText, rotationXValue);
    ShowValue(rotYSliderText, rotationYValue);
}

void CameraMovement::Update() {
    if (!isFollow || !characterT) return;
    Transform& target = *characterT;
    Transform& t = *transform();
    // Only the backward distance turns with the target; height and side shift use the world axes.
    // A target at the origin facing +Z with distances 12, 15 and 0 puts the camera at (0, 15,
    // -12).
    t.SetPosition(target.position() - target.forward() * forwardDistance +
                  Vector3(0, 1, 0) * upwardDistance + Vector3(1, 0, 0) * rightDistance);
    // The target's own pitch is ignored: rotationXValue replaces it, while yaw is added to and
    // roll is copied.
    Vector3 e = target.localEulerAngles();
    t.SetRotation(math::Euler(Vector3(rotationXValue, e.y + rotationYValue, e.z)));
}

void CameraMovement::SetFinishMove() {
    isFollow = false;
    Transform& t = *transform();
    Tween::Move(t, t.position() - t.forward() * 7.0f, 2);
}

Routine CameraMovement::CornerFollowSystem() {
    auto tweenField = [this](float& field, float to) {
        Tween::Float(
            this, [&field] { return field; }, [&field](float v) { field = v; }, to, 1.5f);
    };
    tweenField(forwardDistance, 15);
    tweenField(upwardDistance, 18);
    // The wait outlasts the 1.5 s tweens, so the outward pair has ended before the return pair
    // writes the same fields.
    co_await Wait(2);
    tweenField(forwardDistance, 12);
    tweenField(upwardDistance, 15);
}

void CameraMovement::SetCornerFollow() {
    StartRoutine(CornerFollowSystem());
}

// Going to the shop stops following at once. Coming back aims at the follow position as it is at
// the call, and following resumes only when the tween completes.
void CameraMovement::SetShopPos(bool isGoingShop) {
    Vector3 target = shopTargetPos;
    if (isGoingShop) {
        isFollow = false;
    } else if (characterT) {
        target = characterT->position() - characterT->forward() * forwardDistance +
                 Vector3(0, 1, 0) * upwardDistance;
    } else {
        // With no target the camera tweens to where it already is, so the completion step still
        // runs and sets isFollow.
        target = transform()->position();
    }
    // The camera may be destroyed before the tween ends, so the callback holds a reference it can
    // test rather than this.
    ObjectRef<CameraMovement> self(this);
    Tween::Move(*transform(), target, 0.35f).SetEase(Ease::Linear).OnComplete([self, isGoingShop] {
        if (self) self->isFollow = !isGoingShop;
    });
}

void CameraMovement::ChangeValue(float val) {
    struct Row {
        float* field;
        ObjectRef<Slider>* slider;
        ObjectRef<Text>* text;
        std::string_view key;
    };
    const Row rows[] = {
        {&rightDistance, &posXSlider, &posXSliderText, SaveKeys::RightDistance},
        {&upwardDistance, &posYSlider, &posYSliderText, SaveKeys::UpwardDistance},
        {&forwardDistance, &posZSlider, &posZSliderText, SaveKeys::ForwardDistance},
        {&rotationXValue, &rotXSlider, &rotXSliderText, SaveKeys::RotationXValue},
        {&rotationYValue, &rotYSlider, &rotYSliderText, SaveKeys::RotationYValue},
    };
    // val is the row number, not the slider's value, which is read from the slider below.
    // Fractions are refused: 2.5 truncates to 2, which no longer equals val. The limit of 4 must
    // grow with the table.
    int row = static_cast<int>(val);
    if (static_cast<float>(row) != val || row < 0 || row > 4) return;
    const Row& r = rows[row];
    if (!*r.slider) return;
    *r.field = (*r.slider)->value;
    ShowValue(*r.text, *r.field);
    SaveStore::SetFloat(r.key, *r.field);
}

void CameraMovement::ShowValue(const ObjectRef<Text>& text, float value) {
    if (text) text->text = FormatReal(value);
}

}  // namespace hl
