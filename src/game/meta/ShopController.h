#pragma once
#include <string>
#include <vector>

#include "game/meta/ItemStatus.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

class AnimationPlayer;
class ShopItem;
class Text;

// The shop: weapon and character tabs, selection of the crowd's weapon and character set
// (stored at once and applied to the crowd), weapons for a video, the random character unlock
// for gold and the add-money video. While the random unlock runs every shop action is ignored.
class ShopController final : public Component {
  public:
    using ItemStatus = hl::ItemStatus;

    static inline ObjectRef<ShopController> instance;

    ObjectRef<GameObject> weaponPanel;
    ObjectRef<GameObject> characterPanel;
    // Tab buttons; clips "weaponButtonUp"/"weaponButtonDown", "characterButtonUp"/"...Down".
    ObjectRef<AnimationPlayer> weaponTopButton;
    ObjectRef<AnimationPlayer> characterTopButton;
    ObjectRef<GameObject> randomUnlockButton;
    ObjectRef<GameObject> addMoneyButton;
    ObjectRef<Text> unlockRandomCostText;
    ObjectRef<Text> addMoneyText;
    std::vector<ObjectRef<ShopItem>> weaponItems;     // cell i shows weapon i
    std::vector<ObjectRef<ShopItem>> characterItems;  // cell i shows character set i

    // Run state.
    int selectedTopPanel = 0;  // 0 weapons, 1 characters
    int selectedWeaponItem = 0;
    int selectedCharacterItem = 0;
    int rewardedWeaponItem = 0;  // weapon whose video is pending
    int unlockPrice = 0;         // [gold] random unlock
    int rewardMoney = 0;         // [gold] add-money video
    bool isRandomSystemActive = false;

    void Awake() override;
    void Start() override;

    void OpenShopPanel();
    void SelectTopPanel(int index);
    void SelectWeapon(int index, ItemStatus itemStatus);
    void SelectCharacter(int index, ItemStatus itemStatus);
    // The stored selection moves to index (the old one becomes "Obtained"), then the cells and
    // the crowd follow.
    void ChangeSelectedWeapon(int index);
    void ChangeSelectedCharacter(int index);
    void WeaponRewardSystem(int index);
    void WeaponUnlockCallback(int callbackValue);
    void UnlockRandom();
    void RewardMoneyRequest();
    void RewardMoneyCallback(int callbackValue);

    // Cells (and the crowd's weapon) from the store.
    void UpdateWeaponItems();
    // Prices, cells and the selected character set from the store.
    void UpdateCharacterItems();

    // Random unlock: steps of the running highlight and the first wait [s]; each wait is
    // kUnlockWaitStep longer than the one before.
    static constexpr int kUnlockSteps = 10;
    static constexpr float kUnlockFirstWait = 0.15f;
    static constexpr float kUnlockWaitStep = 0.05f;

  private:
    Routine UnlockSystem();
    void ShowBorder(int characterIndex, bool show);

    RoutineHandle unlockSystemCor;
};

}  // namespace hl
