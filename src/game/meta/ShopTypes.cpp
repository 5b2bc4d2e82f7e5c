/*
 * Describes the shop and upgrade classes to the type registry by pairing strings with enumerators
 * and member pointers. The two enums come first, then the components whose fields and methods use
 * them. The compiler checks each pointer but not the string beside it: renaming a member breaks
 * the build here, while a misspelt string still compiles. Members are listed by hand, so a new one
 * stays unknown to the registry until it is added.
 */
#include "game/meta/ShopTypes.h"

#include "game/meta/ItemStatus.h"
#include "game/meta/ShopController.h"
#include "game/meta/ShopItem.h"
#include "game/meta/UpgradeController.h"
#include "platform/core/Reflect.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hl {

void RegisterShopTypes(TypeRegistry& registry) {
    // Each name is tied to its enumerator, not to its place in the list, so the order of the pairs
    // does not affect which status a name means.
    registry.Enum<ItemStatus>("ItemStatus", {{"Locked", ItemStatus::Locked},
                                             {"Unlocked", ItemStatus::Unlocked},
                                             {"Obtained", ItemStatus::Obtained},
                                             {"Selected", ItemStatus::Selected}});
    registry.Enum<ItemType>("ItemType",
                            {{"Weapon", ItemType::Weapon}, {"Character", ItemType::Character}});

    // After the remote values, and before the game manager hides the buttons on the first level
    // (a hidden object's Start waits until it is shown).
    registry.Type<UpgradeController>("UpgradeController")
        .Order(-60)
        .Field("moneyText", &UpgradeController::moneyText)
        .Field("lvlText", &UpgradeController::lvlText)
        .Field("upgradeButtons", &UpgradeController::upgradeButtons)
        .Field("priceButtons", &UpgradeController::priceButtons)
        .Field("videoButtons", &UpgradeController::videoButtons)
        .Field("grayFilterObjects", &UpgradeController::grayFilterObjects)
        .Field("grayBgSprites", &UpgradeController::grayBgSprites)
        .Field("maxUpgradeLevel", &UpgradeController::maxUpgradeLevel)
        .Field("manpowerUpgradeCosts", &UpgradeController::manpowerUpgradeCosts)
        .Field("earnUpgradeCosts", &UpgradeController::earnUpgradeCosts)
        .Field("bossUpgradeCosts", &UpgradeController::bossUpgradeCosts)
        .Method("UpgradeButton", &UpgradeController::UpgradeButton)
        .Method("SetActiveUpgrades", &UpgradeController::SetActiveUpgrades)
        .Method("UpgradeRewardedCallBack", &UpgradeController::UpgradeRewardedCallBack);

    // Run state is registered beside the scene references, and writing a field runs none of the
    // shop's logic: setting isRandomSystemActive blocks the shop's actions but starts no routine.
    // The two callbacks can likewise be called without a video, and 1 grants the reward;
    // WeaponUnlockCallback then gives whichever weapon rewardedWeaponItem holds. UnlockSystem is
    // private and left out, so a random unlock is entered through UnlockRandom, which checks the
    // gold first.
    registry.Type<ShopController>("ShopController")
        .Field("weaponPanel", &ShopController::weaponPanel)
        .Field("characterPanel", &ShopController::characterPanel)
        .Field("weaponTopButton", &ShopController::weaponTopButton)
        .Field("characterTopButton", &ShopController::characterTopButton)
        .Field("randomUnlockButton", &ShopController::randomUnlockButton)
        .Field("addMoneyButton", &ShopController::addMoneyButton)
        .Field("unlockRandomCostText", &ShopController::unlockRandomCostText)
        .Field("addMoneyText", &ShopController::addMoneyText)
        .Field("weaponItems", &ShopController::weaponItems)
        .Field("characterItems", &ShopController::characterItems)
        .Field("selectedTopPanel", &ShopController::selectedTopPanel)
        .Field("selectedWeaponItem", &ShopController::selectedWeaponItem)
        .Field("selectedCharacterItem", &ShopController::selectedCharacterItem)
        .Field("rewardedWeaponItem", &ShopController::rewardedWeaponItem)
        .Field("unlockPrice", &ShopController::unlockPrice)
        .Field("rewardMoney", &ShopController::rewardMoney)
        .Field("isRandomSystemActive", &ShopController::isRandomSystemActive)
        .Method("OpenShopPanel", &ShopController::OpenShopPanel)
        .Method("SelectTopPanel", &ShopController::SelectTopPanel)
        .Method("SelectWeapon", &ShopController::SelectWeapon)
        .Method("SelectCharacter", &ShopController::SelectCharacter)
        .Method("ChangeSelectedWeapon", &ShopController::ChangeSelectedWeapon)
        .Method("ChangeSelectedCharacter", &ShopController::ChangeSelectedCharacter)
        .Method("WeaponRewardSystem", &ShopController::WeaponRewardSystem)
        .Method("WeaponUnlockCallback", &ShopController::WeaponUnlockCallback)
        .Method("UnlockRandom", &ShopController::UnlockRandom)
        .Method("RewardMoneyRequest", &ShopController::RewardMoneyRequest)
        .Method("RewardMoneyCallback", &ShopController::RewardMoneyCallback);

    // The cell's own status is not a registered field: it changes through SetDefaultStatus, which
    // also redraws the parts, and is Locked until the first such call. Press needs no event data,
    // so it can stand in for OnPointerDown, which only forwards to it.
    registry.Type<ShopItem>("ShopItem")
        .Field("itemType", &ShopItem::itemType)
        .Field("selectBorder", &ShopItem::selectBorder)
        .Field("unlockBG", &ShopItem::unlockBG)
        .Field("lockedBG", &ShopItem::lockedBG)
        .Field("itemIcon", &ShopItem::itemIcon)
        .Field("itemLockedIcon", &ShopItem::itemLockedIcon)
        .Field("itemIndex", &ShopItem::itemIndex)
        .Method("SetDefaultStatus", &ShopItem::SetDefaultStatus)
        .Method("Press", &ShopItem::Press);
}

}  // namespace hl
