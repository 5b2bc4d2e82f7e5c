#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class Slider;
class Text;

// Follows the crowd's carrier from behind and above; pulls back at corners, backs away at the
// finish, glides to the shop view. In the creative build the offsets are tuned with sliders
// and remembered in the store.
class CameraMovement final : public Component {
  public:
    ObjectRef<Transform> characterT;  // the followed object
    Vector3 shopTargetPos{0, 0, 0};   // camera position while the shop is open
    bool isFollow = true;
    float upwardDistance = 15;   // [units] above the followed object
    float forwardDistance = 12;  // [units] behind it, along its forward
    float rightDistance = 0;     // [units] along world x
    float rotationXValue = 50;   // [degrees] pitch
    float rotationYValue = 0;    // [degrees] added to the followed object's yaw

    ObjectRef<Slider> posXSlider, posYSlider, posZSlider, rotXSlider, rotYSlider;
    ObjectRef<Text> posXSliderText, posYSliderText, posZSliderText, rotXSliderText, rotYSliderText;

    void Start() override;
    void Update() override;

    // Stops following and backs 7 units away along the view direction over 2 s.
    void SetFinishMove();
    // Pulls the offsets out to 15/18 for a turn, then back to 12/15.
    Routine CornerFollowSystem();
    void SetCornerFollow();
    // Glides to the shop view (true) or back behind the crowd (false) in 0.35 s.
    void SetShopPos(bool isGoingShop);
    // A tuning slider moved: val 0..4 names rightDistance, upwardDistance, forwardDistance,
    // rotationXValue, rotationYValue. Other values do nothing.
    void ChangeValue(float val);

  private:
    void ShowValue(const ObjectRef<Text>& text, float value);
};

// A real as the game's labels show it: the shortest text that reads back the same ("15", "12.5").
std::string FormatReal(float value);

}  // namespace hl
