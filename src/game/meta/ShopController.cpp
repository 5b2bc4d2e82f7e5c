/*
 * Runs the shop on item statuses kept in the store. A change writes the statuses first, then
 * UpdateWeaponItems or UpdateCharacterItems reads them all back and brings the selected index, its
 * saved copy and the cells into line. Plain selections finish within the call, video rewards
 * arrive through a callback, and the random unlock runs as a routine over several seconds.
 * UnlockRandom raises isRandomSystemActive for that time and the routine lowers it on each way
 * out.
 */
#include "game/meta/ShopController.h"

#include <string>

#include "game/crowd/CharacterParent.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/StoredValues.h"
#include "game/meta/ShopItem.h"
#include "game/meta/UIManager.h"
#include "game/services/KestovaManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Text.h"

namespace hl {

namespace {

void Show(const ObjectRef<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Play(const ObjectRef<AnimationPlayer>& player, const char* clip) {
    if (player) player->Play(clip);
}

ItemStatus StoredWeapon(int index) {
    return StoredValues::WeaponStatus(index);
}

ItemStatus StoredCharacter(int index) {
    return StoredValues::CharacterStatus(index);
}

// activeLevel counts from 0, so the first level is reported as 1, which is also the answer without
// a GameManager.
int LevelNumber() {
    const GameManager* gm = GameManager::Instance;
    return gm ? gm->activeLevel + 1 : 1;
}

}  // namespace

void ShopController::Awake() {
    instance = this;
}

void ShopController::Start() {
    UpdateWeaponItems();
    UpdateCharacterItems();
}

// The status marked Selected decides the selection. If there is none, selectedWeaponItem and the
// crowd's weapon stay as they were; if there are several, the last one wins.
void ShopController::UpdateWeaponItems() {
    for (size_t i = 0; i < weaponItems.size(); ++i) {
        const int index = static_cast<int>(i);
        const ItemStatus status = StoredWeapon(index);
        if (status == ItemStatus::Selected) {
            selectedWeaponItem = index;
            SaveStore::SetInt(SaveKeys::SelectedWeaponItem, index);
            if (CharacterParent* crowd = CharacterParent::instance) crowd->ChangeWeaponSet(index);
        }
        if (ShopItem* cell = weaponItems[i]) cell->SetDefaultStatus(status);
    }
}

// Without a RemoteConfigManager the prices keep their earlier values, 0 at first. The crowd is not
// touched here; ChangeSelectedCharacter tells it afterwards.
void ShopController::UpdateCharacterItems() {
    if (const RemoteConfigManager* rc = RemoteConfigManager::Instance) {
        unlockPrice = rc->randomUnlockCost;
        rewardMoney = rc->shopRewardMoney;
    }
    if (unlockRandomCostText) unlockRandomCostText->text = std::to_string(unlockPrice);
    if (addMoneyText) addMoneyText->text = "+ " + std::to_string(rewardMoney);
    size_t owned = 0;
    for (size_t i = 0; i < characterItems.size(); ++i) {
        const int index = static_cast<int>(i);
        const ItemStatus status = StoredCharacter(index);
        if (status == ItemStatus::Obtained || status == ItemStatus::Selected) ++owned;
        if (status == ItemStatus::Selected) {
            selectedCharacterItem = index;
            SaveStore::SetInt(SaveKeys::SelectedCharacterItem, index);
        }
        if (ShopItem* cell = characterItems[i]) cell->SetDefaultStatus(status);
    }
    // With 8 cells it takes 8 Obtained or Selected statuses to get here; a single Locked or
    // Unlocked one leaves the buttons as they are. An empty list counts as complete too.
    if (owned == characterItems.size()) {
        Show(addMoneyButton, false);
        Show(randomUnlockButton, false);
    }
}

void ShopController::OpenShopPanel() {
    SelectTopPanel(0);
}

void ShopController::SelectTopPanel(int index) {
    // The start value is 0, so a first request for the weapon tab changes nothing: the scene has
    // to begin with the weapon panel showing.
    if (isRandomSystemActive || index == selectedTopPanel) return;
    selectedTopPanel = index;
    if (index != 0) {
        Play(weaponTopButton, "weaponButtonDown");
        Play(characterTopButton, "characterButtonUp");
        Show(weaponPanel, false);
        Show(characterPanel, true);
    } else {
        Play(weaponTopButton, "weaponButtonUp");
        Play(characterTopButton, "characterButtonDown");
        Show(weaponPanel, true);
        Show(characterPanel, false);
    }
}

void ShopController::SelectWeapon(int index, ItemStatus itemStatus) {
    if (isRandomSystemActive) return;
    // An owned weapon is equipped and an Unlocked one asks for a video; a Locked or already
    // Selected one matches neither branch.
    if (itemStatus == ItemStatus::Obtained && index != selectedWeaponItem)
        ChangeSelectedWeapon(index);
    else if (itemStatus == ItemStatus::Unlocked)
        WeaponRewardSystem(index);
}

void ShopController::SelectCharacter(int index, ItemStatus itemStatus) {
    if (!isRandomSystemActive && itemStatus == ItemStatus::Obtained &&
        index != selectedCharacterItem)
        ChangeSelectedCharacter(index);
}

void ShopController::ChangeSelectedWeapon(int index) {
    // A weapon without a cell could never be shown or changed again: the old one stays.
    if (index < 0 || index >= static_cast<int>(weaponItems.size())) return;
    // The old selection is demoted first, so two weapons are never both "Selected".
    SaveStore::SetString(SaveKeys::WeaponItem(selectedWeaponItem), SaveKeys::StatusObtained);
    // If index is already the selected weapon, this write restores the status that the one above
    // has just taken away.
    SaveStore::SetString(SaveKeys::WeaponItem(index), SaveKeys::StatusSelected);
    UpdateWeaponItems();
}

// Does not test isRandomSystemActive, because UnlockSystem calls it while the flag is still set.
// The crowd is told last, once the statuses and the saved index agree.
void ShopController::ChangeSelectedCharacter(int index) {
    if (index < 0 || index >= static_cast<int>(characterItems.size())) return;
    SaveStore::SetString(SaveKeys::CharacterItem(selectedCharacterItem), SaveKeys::StatusObtained);
    SaveStore::SetString(SaveKeys::CharacterItem(index), SaveKeys::StatusSelected);
    UpdateCharacterItems();
    if (CharacterParent* crowd = CharacterParent::instance) crowd->ChangeCharacterSet();
}

void ShopController::WeaponRewardSystem(int index) {
    rewardedWeaponItem = index;
    KestovaManager* km = KestovaManager::instance;
    if (!km) return;
    // The video can end after this shop has gone, so the callback keeps a reference to resolve
    // rather than a bare this.
    ObjectRef<ShopController> self(this);
    km->ShowAds(AdvertisingTypes::RewardedAds, [self](int val) {
        if (ShopController* shop = self.get()) shop->WeaponUnlockCallback(val);
    });
}

void ShopController::WeaponUnlockCallback(int callbackValue) {
    Log::Info("Weaponcallback : " + std::to_string(callbackValue));
    // Only 1 earns the weapon, which goes straight from Unlocked to Selected. The index was noted
    // before the video began.
    if (callbackValue == 1) ChangeSelectedWeapon(rewardedWeaponItem);
    Services::analytics().CustomEvent("RW_Shop_success", LevelNumber(),
                                      {{"Gun_ID", rewardedWeaponItem}});
}

void ShopController::RewardMoneyRequest() {
    if (isRandomSystemActive) return;
    KestovaManager* km = KestovaManager::instance;
    if (!km) return;
    ObjectRef<ShopController> self(this);
    km->ShowAds(AdvertisingTypes::RewardedAds, [self](int val) {
        if (ShopController* shop = self.get()) shop->RewardMoneyCallback(val);
    });
}

void ShopController::RewardMoneyCallback(int callbackValue) {
    if (callbackValue != 1) return;
    // UpdateGoldText stores the new total as well as refreshing the counter.
    if (UIManager* ui = UIManager::Instance) ui->UpdateGoldText(true, rewardMoney);
}

void ShopController::UnlockRandom() {
    if (isRandomSystemActive) return;
    // Having exactly the price is enough: at a price of 500, 499 gold is refused and 500 goes
    // through.
    if (StoredValues::Gold() < unlockPrice) {
        if (UIManager* ui = UIManager::Instance)
            ui->RefuseTap(randomUnlockButton ? &randomUnlockButton->transform() : nullptr);
        return;
    }
    // Set before the routine starts, since its short ways out clear the flag; setting it
    // afterwards could leave the shop blocked.
    isRandomSystemActive = true;
    Show(randomUnlockButton, false);
    Show(addMoneyButton, false);
    unlockSystemCor = StartRoutine(UnlockSystem());
}

void ShopController::ShowBorder(int characterIndex, bool show) {
    if (characterIndex < 0 || characterIndex >= static_cast<int>(characterItems.size())) return;
    if (ShopItem* cell = characterItems[static_cast<size_t>(characterIndex)])
        if (cell->selectBorder) cell->selectBorder->SetActive(show);
}

Routine ShopController::UnlockSystem() {
    ShowBorder(selectedCharacterItem, false);
    std::vector<int> candidates;
    for (size_t i = 0; i < characterItems.size(); ++i) {
        const int index = static_cast<int>(i);
        if (StoredCharacter(index) == ItemStatus::Unlocked) candidates.push_back(index);
    }
    if (candidates.empty()) {
        // Nothing to win: the current set keeps its highlight and nothing is charged.
        ShowBorder(selectedCharacterItem, true);
        isRandomSystemActive = false;
        co_return;
    }
    // A single candidate is given at once. The loop below redraws until the pick differs from the
    // last one, so with one candidate its second step would never end.
    if (candidates.size() == 1) {
        ChangeSelectedCharacter(candidates.front());
        if (UIManager* ui = UIManager::Instance) ui->UpdateGoldText(true, -unlockPrice);
        isRandomSystemActive = false;
        co_return;
    }
    const int count = static_cast<int>(candidates.size());
    int lastPick = -1;
    // Starts one step short because the loop adds before it waits: 0.15 s at step 1, 0.20 s at
    // step 2, up to 0.60 s at step 10, 3.75 s in all.
    float wait = kUnlockFirstWait - kUnlockWaitStep;
    for (int step = 1; step <= kUnlockSteps; ++step) {
        wait += kUnlockWaitStep;
        if (lastPick >= 0) ShowBorder(lastPick, false);
        // Starting from lastPick forces at least one draw. With candidates 2, 5 and 7 and 5 lit,
        // it draws until 2 or 7 comes, so the highlight moves at every step.
        int pick = lastPick;
        while (pick == lastPick) pick = candidates[static_cast<size_t>(Random::Range(0, count))];
        lastPick = pick;
        ShowBorder(lastPick, true);
        co_await Wait(wait);
    }
    // Paid only once the new set is in place.
    ChangeSelectedCharacter(lastPick);
    if (UIManager* ui = UIManager::Instance) ui->UpdateGoldText(true, -unlockPrice);
    // At least two sets were open and one was won, so there is still something to unlock.
    Show(randomUnlockButton, true);
    Show(addMoneyButton, true);
    isRandomSystemActive = false;
}

}  // namespace hl
