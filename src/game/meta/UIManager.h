#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class Image;
class Text;

// Owns the screen panels: switches them as a level starts and ends, works out what the level
// pays, keeps the gold display in step with the stored gold and stores the sound and vibration
// settings.
class UIManager final : public Component {
  public:
    static inline ObjectRef<UIManager> Instance;

    ObjectRef<GameObject> confettiObject;
    ObjectRef<GameObject> confettiObjectFail;
    ObjectRef<GameObject> panelMain;
    ObjectRef<GameObject> panelGame;
    ObjectRef<GameObject> panelSuccess;
    ObjectRef<GameObject> panelFail;
    ObjectRef<GameObject> panelSettings;
    ObjectRef<GameObject> panelDynamicClaim;
    ObjectRef<GameObject> panelSpecialOffer;
    ObjectRef<GameObject> buttonDynamicClaim;
    ObjectRef<GameObject> buttonLevelEarnGet;
    ObjectRef<GameObject> panelShop;
    ObjectRef<GameObject> dynamicBarIndicators;
    ObjectRef<GameObject> buttonSpecialOffer;
    ObjectRef<GameObject> buttonSpecialNoThanks;
    ObjectRef<GameObject> buttonSpecialOk;
    ObjectRef<Text> gameScoreText;
    ObjectRef<Text> levelEarnButtonText;
    ObjectRef<Text> claimButtonText;
    ObjectRef<Text> claimButtonFlagText;
    ObjectRef<Image> specialOfferImage;
    ObjectRef<GameObject> buttonSoundOn;
    ObjectRef<GameObject> buttonSoundOff;
    ObjectRef<GameObject> buttonVibrationOn;
    ObjectRef<GameObject> buttonVibrationOff;
    std::vector<ObjectRef<GameObject>> progressionItems;

    void Awake() override;
    void Start() override;

    void LevelStart();
    void LevelEnd();
    void LevelFail();
    void ResetGame();
    void SettingsHandler(bool status);
    void SoundValue(bool val);
    void VibrationValue(bool val);
    // Adds amount (negative spends) to the stored gold and shows the balance.
    void UpdateGoldText(bool isAnim, int amount);
    void PunchUIElement(Transform* givenUI, float punchPower, float duration, int vibrato,
                        float elasticity);

    // Gold paid by the level that just ended.
    int finishEarnValue() const { return _finishEarnValue; }

  private:
    // Earnings: earnPerLevel x level number + the stored income level (0 when absent).
    int LevelEarnings(int earnPerLevel) const;
    Routine OpenLevelEndPanels(bool isSuccess, int finishValue);

    int _finishEarnValue = 0;
    float _collectedGetMultiplier = 0;
    int _progressionItemIndex = 0;
    RoutineHandle _levelEndCor;
    RoutineHandle openLevelEndPanelsCor;
};

}  // namespace hl
