#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

class Button;
class Text;

// The three permanent upgrades of the main panel (0 manpower, 1 income, 2 boss): prices, the
// state of each button, purchases with gold and, once per upgrade between two won levels, for a
// rewarded video.
class UpgradeController final : public Component {
  public:
    static constexpr int kUpgradeCount = 3;
    static constexpr int kPriceCount = 20;
    using Costs = std::array<int, kPriceCount>;
    // Element k: the price of going from level k + 1 to k + 2; the last is never charged.
    static constexpr Costs kBuiltInCosts{50,   150,  350,  500,   700,   1000, 1350,
                                         1700, 2000, 2400, 2800,  3250,  3750, 4500,
                                         5000, 6000, 7500, 10000, 12000, 13000};
    static constexpr int kNoUpgrade = 3;

    static inline ObjectRef<UpgradeController> Instance;

    std::array<ObjectRef<Text>, kUpgradeCount> moneyText;
    std::array<ObjectRef<Text>, kUpgradeCount> lvlText;
    std::array<ObjectRef<Button>, kUpgradeCount> upgradeButtons;
    std::array<ObjectRef<GameObject>, kUpgradeCount> priceButtons;  // gold-price face
    std::array<ObjectRef<GameObject>, kUpgradeCount> videoButtons;  // watch-a-video face
    std::vector<ObjectRef<GameObject>> grayFilterObjects;  // overlay while a button is unusable
    std::vector<std::string> grayBgSprites;                // background once at the maximum
    int maxUpgradeLevel = 20;
    Costs manpowerUpgradeCosts = kBuiltInCosts;
    Costs earnUpgradeCosts = kBuiltInCosts;
    Costs bossUpgradeCosts = kBuiltInCosts;

    void Awake() override;
    void Start() override;

    // Buys upgrade upgradeIndex with gold, or asks for a video when the gold is short.
    void UpgradeButton(int upgradeIndex);
    // Refreshes all three buttons from the store; punches button upgradeIndex when isAnim.
    void SetActiveUpgrades(int upgradeIndex, bool isAnim);
    // Rewarded result for the pending upgrade: 1 grants it.
    void UpgradeRewardedCallBack(int val);
    // The gold the next step of upgrade upgradeIndex costs from its stored level; -1 once it is
    // at the maximum.
    int NextPrice(int upgradeIndex) const;

    // The remote price lists replace elements 0..18 of all three lists only when the manpower
    // text holds "*" and each list reads as at least 19 prices of 0 or more; otherwise all keep
    // theirs. `why` gets the reason when lists that were meant to be used are refused.
    static bool ReadRemoteCosts(const std::string& manpower, const std::string& earn,
                                const std::string& boss, Costs& manpowerOut, Costs& earnOut,
                                Costs& bossOut, std::string* why = nullptr);

  private:
    void SetDefaults();
    const Costs& CostsOf(int upgradeIndex) const;
    // The price of the next step from level (clamped into the list).
    int PriceAt(int upgradeIndex, int level) const;

    int _lastSelectedUpgrade = kNoUpgrade;  // upgrade whose video is pending
};

}  // namespace hl
