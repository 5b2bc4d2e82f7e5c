/*
 * Sells three permanent upgrades and draws their buttons from the saved gold and levels. Start
 * first tries to replace the price lists with remote ones, then refreshes the buttons. A press
 * either pays at once or, when gold is short, remembers the upgrade and asks for a rewarded video,
 * whose result comes back later through the callback. Both paths store the new level first, then
 * apply it to the crowd and refresh the buttons, because the refresh reads the save store and
 * takes no values from its caller.
 */
#include "game/meta/UpgradeController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/crowd/CharacterParent.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/StoredValues.h"
#include "game/meta/UIManager.h"
#include "game/services/KestovaManager.h"
#include "platform/core/Log.h"
#include "platform/data/StringTable.h"
#include "platform/services/Services.h"
#include "platform/services/TextValues.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hl {

namespace {

// Indexed by upgrade number, so the order must stay manpower, income, boss, as in the video events
// below.
constexpr const char* kPurchaseEvents[UpgradeController::kUpgradeCount] = {
    "Manpower_Upgrade", "Income_Upgrade", "Boss_Upgrade"};
constexpr const char* kVideoEvents[UpgradeController::kUpgradeCount] = {
    "RW_Manpower_Upgrade", "RW_Income_Upgrade", "RW_Boss_Upgrade"};

// Save key of the flag that marks the upgrade's video as used: 1 is written when a video is
// granted, and a missing key reads as 0.
std::string FreeKey(int i) {
    return "Free_Upgrade_wReward" + std::to_string(i);
}

int StoredLevel(int i) {
    return StoredValues::UpgradeLevel(i);
}

// activeLevel counts from 0 while analytics gets levels from 1; without a GameManager the first
// level is reported.
int LevelNumber() {
    const GameManager* gm = GameManager::Instance;
    return gm ? gm->activeLevel + 1 : 1;
}

bool ValidIndex(int i) {
    return i >= 0 && i < UpgradeController::kUpgradeCount;
}

// The vector lists can be shorter than the number of upgrades, so a missing element gives null,
// which Show ignores.
template <class T>
T* At(const std::vector<ObjectRef<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get()
                                                       : nullptr;
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetInteractable(const ObjectRef<Button>& button, bool on) {
    if (button) button->interactable = on;
}

void SetText(const ObjectRef<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The crowd feels a purchase at once: one more member, or the boss upgrade's new level.
void ApplyToCrowd(int upgradeIndex, int newLevel) {
    // Income (index 1) changes nothing in the crowd. Without a crowd the purchase still counts,
    // since the callers have already stored the level.
    CharacterParent* crowd = CharacterParent::instance;
    if (!crowd) return;
    if (upgradeIndex == 2)
        crowd->SetBossUpgrade(newLevel);
    else if (upgradeIndex == 0)
        crowd->CharacterSpawn(1, true);
}

}  // namespace

void UpgradeController::Awake() {
    Instance = this;
}

void UpgradeController::Start() {
    SetDefaults();
}

bool UpgradeController::ReadRemoteCosts(const std::string& manpower, const std::string& earn,
                                        const std::string& boss, Costs& manpowerOut, Costs& earnOut,
                                        Costs& bossOut, std::string* why) {
    // Text without a "*" is not treated as a price list: the reason stays empty, so SetDefaults
    // logs nothing.
    if (manpower.empty() || manpower.find('*') == std::string::npos) return false;
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // All three or none: a half-read set of lists would price the upgrades unevenly.
    constexpr const char* kKeys[3] = {"Manpower_Upgrade_Prices", "Earn_Upgrade_Prices",
                                      "Boss_Upgrade_Prices"};
    // The texts are parsed into local lists and the outputs are written only after the last check,
    // so a refusal at the third list leaves the first two price arrays untouched as well.
    const std::string* texts[3] = {&manpower, &earn, &boss};
    std::vector<int> lists[3];
    constexpr size_t kRemoteCount = kPriceCount - 1;  // the maximum level's price is never paid
    for (int l = 0; l < 3; ++l) {
        const std::string key = kKeys[l];
        if (!ParseIntList(*texts[l], '*', lists[l]))
            return refuse(key + " is not whole numbers separated by \"*\"");
        if (lists[l].size() < kRemoteCount)
            return refuse(key + " has " + std::to_string(lists[l].size()) + " prices, needs " +
                          std::to_string(kRemoteCount));
        // A negative price would pay the player for buying.
        if (std::any_of(lists[l].begin(), lists[l].begin() + kRemoteCount,
                        [](int p) { return p < 0; }))
            return refuse(key + " has a negative price");
    }
    Costs* outs[3] = {&manpowerOut, &earnOut, &bossOut};
    // Only elements 0 to 18 are overwritten. Element 19 keeps its value, and prices beyond the
    // nineteenth in a remote list are ignored.
    for (int l = 0; l < 3; ++l) std::copy_n(lists[l].begin(), kRemoteCount, outs[l]->begin());
    return true;
}

void UpgradeController::SetDefaults() {
    std::string why;
    if (const RemoteConfigManager* rc = RemoteConfigManager::Instance)
        if (!ReadRemoteCosts(rc->manPowerCostArray, rc->earnCostArray, rc->bossCostArray,
                             manpowerUpgradeCosts, earnUpgradeCosts, bossUpgradeCosts, &why) &&
            !why.empty())
            Log::WarningOnce("remote upgrade prices refused (" + why +
                             "); all three upgrades keep the built-in prices");
    // With isAnim false the index has no effect: the three buttons are refreshed and none is
    // punched.
    SetActiveUpgrades(0, false);
}

// An index other than 1 or 2 falls back to the manpower prices, so callers check the range first.
const UpgradeController::Costs& UpgradeController::CostsOf(int upgradeIndex) const {
    if (upgradeIndex == 1) return earnUpgradeCosts;
    if (upgradeIndex == 2) return bossUpgradeCosts;
    return manpowerUpgradeCosts;
}

int UpgradeController::NextPrice(int upgradeIndex) const {
    if (upgradeIndex < 0 || upgradeIndex >= kUpgradeCount) return -1;
    const int level = StoredLevel(upgradeIndex);
    // With the built-in prices, level 3 gives 350 and level 20 gives -1.
    return level >= maxUpgradeLevel ? -1 : PriceAt(upgradeIndex, level);
}

// Levels count from 1 and elements from 0: level 1 reads element 0, level 20 reads element 19, and
// a stored 0 also reads element 0.
int UpgradeController::PriceAt(int upgradeIndex, int level) const {
    // A stored level outside 1..20 (never written by the game) must not read past the list.
    const int k = std::clamp(level - 1, 0, kPriceCount - 1);
    return CostsOf(upgradeIndex)[static_cast<size_t>(k)];
}

void UpgradeController::SetActiveUpgrades(int upgradeIndex, bool isAnim) {
    const int gold = StoredValues::Gold();
    for (int i = 0; i < kUpgradeCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        const int level = StoredLevel(i);
        const int price = PriceAt(i, level);
        GameObject* gray = At(grayFilterObjects, i);
        if (level < kPriceCount) {
            // Example at level 3 with price 350 and 200 gold: if the video was used, the button is
            // locked under the gray overlay; if not, the video face appears. With 350 gold or more
            // the used flag no longer matters and the button sells for gold.
            if (gold < price && SaveStore::GetInt(FreeKey(i), 0) == 1) {
                // The video of this upgrade is spent until the next won level.
                SetText(moneyText[s], std::to_string(price));
                SetInteractable(upgradeButtons[s], false);
                Show(gray, true);
            } else {
                if (gold < price) {
                    Show(priceButtons[s].get(), false);
                    Show(videoButtons[s].get(), true);
                } else {
                    SetText(moneyText[s], std::to_string(price));
                    SetInteractable(upgradeButtons[s], true);
                    // Gold that arrived in this scene (the shop's video) makes it a purchase
                    // again: a video face would hide that the press now costs gold.
                    Show(priceButtons[s].get(), true);
                    Show(videoButtons[s].get(), false);
                }
                Show(gray, false);
            }
        } else {
            SetText(moneyText[s], Localize("upgrade.max"));
        }
        SetText(lvlText[s], std::to_string(level));
        // Runs after the price branches so that it has the last word: with maxUpgradeLevel set
        // below 20, the branch above may just have enabled the button.
        if (level >= maxUpgradeLevel) {
            SetInteractable(upgradeButtons[s], false);
            Show(gray, true);
            if (Button* button = upgradeButtons[s].get()) {
                Image* image = button->gameObject()->GetComponent<Image>();
                if (image && s < grayBgSprites.size()) image->sprite = grayBgSprites[s];
            }
        }
        if (i == upgradeIndex && isAnim) {
            if (Button* button = upgradeButtons[s].get()) {
                Transform* t = button->transform();
                // A punch still running from a quick second press is stopped and the scale reset
                // first; otherwise the new punch would start from a half-animated size.
                Tween::Kill(t, false);
                t->SetLocalScale(Vector3(0.92f));
                Tween::PunchScale(*t, Vector3(0.092f), 0.2f, 10, 1);
            }
        }
    }
}

void UpgradeController::UpgradeButton(int upgradeIndex) {
    if (!ValidIndex(upgradeIndex)) return;
    const int level = StoredLevel(upgradeIndex);
    // The button is locked at the maximum; a call from elsewhere must not go past it either.
    if (level >= std::min(maxUpgradeLevel, kPriceCount)) return;
    const int price = PriceAt(upgradeIndex, level);
    const int gold = StoredValues::Gold();
    if (gold < price) {
        // Stored before the request because the callback receives only a result code and learns
        // from this field which upgrade to grant. No gold is taken on this path.
        _lastSelectedUpgrade = upgradeIndex;
        KestovaManager* km = KestovaManager::instance;
        if (!km) return;
        // The result can arrive after this component is gone, so the callback holds a reference
        // and checks it instead of capturing a raw this.
        ObjectRef<UpgradeController> self(this);
        km->ShowAds(AdvertisingTypes::RewardedAds, [self](int val) {
            if (UpgradeController* upgrades = self.get()) upgrades->UpgradeRewardedCallBack(val);
        });
        return;
    }
    const int newLevel = level + 1;
    // The check above guarantees the balance cannot go below zero. Example: 620 gold at level 4
    // with price 500 leaves 120 gold and level 5.
    SaveStore::SetInt(SaveKeys::GoldCounter, gold - price);
    SaveStore::SetInt(SaveKeys::UpgradeLevel(upgradeIndex), newLevel);
    Services::analytics().Transaction("money", LevelNumber(), -price, gold - price,
                                      "upgrade" + std::to_string(upgradeIndex) + "_price");
    ApplyToCrowd(upgradeIndex, newLevel);
    const char* name = kPurchaseEvents[upgradeIndex];
    Services::analytics().CustomEvent(name, LevelNumber(), {{name, newLevel}});
    // The amount is 0 because the price has already been subtracted from the stored gold; passing
    // -price here would charge it twice.
    if (UIManager* ui = UIManager::Instance) ui->UpdateGoldText(true, 0);
    // Refreshes the other two buttons too, since the gold just spent may have put their prices out
    // of reach.
    SetActiveUpgrades(upgradeIndex, true);
    if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Medium);
}

void UpgradeController::UpgradeRewardedCallBack(int val) {
    // A result other than 1 grants nothing and leaves the upgrade pending.
    if (val != 1) return;
    const int j = _lastSelectedUpgrade;
    // One grant per request: a second result, or one with nothing pending, grants nothing.
    if (!ValidIndex(j)) return;
    // Cleared before the level check, so the request is used up even when the upgrade turns out to
    // be at its maximum; in that case the video flag is not set.
    _lastSelectedUpgrade = kNoUpgrade;
    const size_t s = static_cast<size_t>(j);
    const int level = StoredLevel(j);
    if (level >= std::min(maxUpgradeLevel, kPriceCount)) return;
    SetInteractable(upgradeButtons[s], false);
    // Must be stored before the refresh below, which reads it to choose between the locked button
    // and another video offer.
    SaveStore::SetInt(FreeKey(j), 1);
    // The faces are switched here because the refresh leaves them alone when it locks a button,
    // and the locked button should show the next price.
    Show(priceButtons[s].get(), true);
    Show(videoButtons[s].get(), false);
    const int newLevel = level + 1;
    SaveStore::SetInt(SaveKeys::UpgradeLevel(j), newLevel);
    ApplyToCrowd(j, newLevel);
    Services::analytics().CustomEvent(kVideoEvents[j], LevelNumber(),
                                      {{"Upgrade_Level", newLevel}});
    // Example: 600 gold at level 5 is short of 700; the video raises the level to 6, the price
    // becomes 1000, and the button ends up locked. If the gold does cover the new price, this call
    // enables the button again.
    SetActiveUpgrades(j, true);
}

}  // namespace hl
