#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

// Tuning values that the remote configuration may replace. Every field's default is the value
// set in the scene; on the first frame (before any reader's, by execution order) each key the
// service holds replaces its field, and the fields stay constant until the next scene load.
// A present key whose text does not read as the field's type gives 0 / 0.0 / false.
class RemoteConfigManager final : public Component {
  public:
    static inline ObjectRef<RemoteConfigManager> Instance;
    // A rewarded video finished or failed since the last after-rewarded interstitial. Outlives
    // scene reloads; false when the application starts.
    static inline bool RwWatched = false;
    // Past this, zombies run so fast that they overshoot the crowd and leave the track, and
    // levels stop ending: above 5 at the window's slowest frame (1/20 s), above 15 at 1/60 s.
    static constexpr float kMaxGameDifficulty = 5;

    int interstitialStartLevel = 0;  // lowest 1-based level number that may show an interstitial
    int progressionRate = 0;         // levels per special-offer weapon [>= 1]
    bool interstitialBeforeLevelCompleted = false;
    float interstitialTimeInterval = 0;          // [s]
    float interstitialBeforeRwTimeInterval = 0;  // [s]
    float getButtonDelay = 0;                    // [s, >= 0]
    float gameDifficulty = 0;                    // [> 0, <= kMaxGameDifficulty]
    int interstitialType = 0;  // 0: time rule only; otherwise the after-rewarded rule first
    int successEarnValue = 0;  // gold per level number for a win
    int failEarnValue = 0;     // gold per level number for a loss
    int randomUnlockCost = 0;  // [>= 0]
    int shopRewardMoney = 0;   // [>= 0]
    bool upgradeAvailable = false;
    bool verticalMovement = false;
    bool isScalingSystem = false;
    // "*"-separated integer lists, split by their readers.
    std::string manPowerCostArray;
    std::string bossCostArray;
    std::string earnCostArray;
    std::string progressionWeaponOrder;

    void Awake() override;
    void Start() override;

  private:
    void GetDataFromQuorvel();
};

}  // namespace hl
