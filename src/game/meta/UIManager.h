#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class Image;
class Text;
class TypeRegistry;

// Owns the screen panels: switches them as a level starts and ends, works out what the level
// pays, keeps the gold display in step with the stored gold, stores the sound and vibration
// settings, opens and closes the shop, and runs the level end: the claim panel with its
// swinging multiplier needle, the collect button, the special-offer progress bar and offer.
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
    ObjectRef<GameObject> dynamicBarIndicators;  // the needle; its AnimationPlayer swings it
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
    // One per offered weapon: child 0 holds (as its child 0) the filled image of the weapon,
    // child 1 the percentage text.
    std::vector<ObjectRef<GameObject>> progressionItems;

    void Awake() override;
    void Start() override;

    void LevelStart();
    void LevelEnd();
    void LevelFail();
    // Pays the level and reloads the game scene.
    void ResetGame();
    void SettingsHandler(bool status);
    void SoundValue(bool val);
    void VibrationValue(bool val);
    void PanelShopOpen();
    // Ignored while the shop's random unlock runs.
    void BackFromShop();
    // Adds amount (negative spends) to the stored gold and shows the balance.
    void UpdateGoldText(bool isAnim, int amount);
    void PunchUIElement(Transform* givenUI, float punchPower, float duration, int vibrato,
                        float elasticity);
    // A tap the game refuses: the element (a RectTransform's object) shakes sideways with the
    // refusal sound; nothing else changes.
    void RefuseTap(Transform* givenUI);

    // Level end: the collect button, the claim button (a rewarded video at the needle's
    // multiplier), and the special offer's take, decline and confirm buttons.
    void GetLevelEndEarn();
    void DynamicClaimButton();
    void GetSpecialOfferCarFromLevelEnd();
    void GetSpecialOfferNoThanks();
    void GetSpecialOfferOkButton();

    // Gold paid by the level that just ended.
    int finishEarnValue() const { return _finishEarnValue; }
    float collectedGetMultiplier() const { return _collectedGetMultiplier; }
    int progressionItemIndex() const { return _progressionItemIndex; }

    // The claim multiplier (3, 2.5, 2 or 1.5) for a needle angle z in [0, 360) degrees.
    static float MultiplierForAngle(float z);
    // multiplier x earnings in single precision, rounded to the nearest integer, halves to even.
    static int ClaimAmount(float multiplier, int finishEarnValue);
    // "3", "2.5": no trailing zeros.
    static std::string FormatMultiplier(float multiplier);

  private:
    // The routines and rewarded callbacks stay private to the game; scenarios reach them
    // through the registration.
    friend void RegisterMetaTypes(TypeRegistry& registry);

    // Earnings: earnPerLevel x level number + the stored income level (0 when absent).
    int LevelEarnings(int earnPerLevel) const;
    Routine OpenLevelEndPanels(bool isSuccess, int finishValue);
    Routine DynamicBar();
    void DynamicClaimCallback(int val);
    void GiveSpecialOfferAfterAds(int val);

    int _finishEarnValue = 0;
    float _collectedGetMultiplier = 0;
    int _progressionItemIndex = 0;
    RoutineHandle _levelEndCor;
    RoutineHandle openLevelEndPanelsCor;
    // Set by the first collect or granted claim: the level's gold is paid once, even if a
    // second press or a late video result arrives before the reload.
    bool isLevelEndPaid = false;
};

}  // namespace hl
