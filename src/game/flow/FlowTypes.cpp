/*
 * Describes the flow components to the type registry, pairing a string name with a pointer to each
 * listed member. The compiler checks the pointers but not the strings, so renaming a member leaves
 * its registered name as it was. The order values rank the types: remote values at -100, then the
 * game manager at -50, while the level controller sets none and keeps the registry's default.
 */
#include "game/flow/FlowTypes.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/RemoteConfigManager.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace hl {

void RegisterFlowTypes(TypeRegistry& registry) {
    // Remote values first, so every reader's first frame sees them; the first-run defaults
    // next, so the settings toggles of the very first launch show them.
    registry.Type<RemoteConfigManager>("RemoteConfigManager")
        .Order(-100)
        .Field("interstitialStartLevel", &RemoteConfigManager::interstitialStartLevel)
        .Field("progressionRate", &RemoteConfigManager::progressionRate)
        .Field("interstitialBeforeLevelCompleted",
               &RemoteConfigManager::interstitialBeforeLevelCompleted)
        .Field("interstitialTimeInterval", &RemoteConfigManager::interstitialTimeInterval)
        .Field("interstitialBeforeRwTimeInterval",
               &RemoteConfigManager::interstitialBeforeRwTimeInterval)
        .Field("getButtonDelay", &RemoteConfigManager::getButtonDelay)
        .Field("gameDifficulty", &RemoteConfigManager::gameDifficulty)
        .Field("interstitialType", &RemoteConfigManager::interstitialType)
        .Field("successEarnValue", &RemoteConfigManager::successEarnValue)
        .Field("failEarnValue", &RemoteConfigManager::failEarnValue)
        .Field("randomUnlockCost", &RemoteConfigManager::randomUnlockCost)
        .Field("shopRewardMoney", &RemoteConfigManager::shopRewardMoney)
        .Field("upgradeAvailable", &RemoteConfigManager::upgradeAvailable)
        .Field("verticalMovement", &RemoteConfigManager::verticalMovement)
        .Field("isScalingSystem", &RemoteConfigManager::isScalingSystem)
        .Field("manPowerCostArray", &RemoteConfigManager::manPowerCostArray)
        .Field("bossCostArray", &RemoteConfigManager::bossCostArray)
        .Field("earnCostArray", &RemoteConfigManager::earnCostArray)
        .Field("progressionWeaponOrder", &RemoteConfigManager::progressionWeaponOrder)
        .Field("RwWatched", &RemoteConfigManager::RwWatched);

    // Ranked after the remote values because GameManager::Start reads upgradeAvailable to decide
    // whether the upgrade and shop buttons stay. The level fields mix two bases: customLevelNum
    // counts from 1, so 5 gives activeLevel 4, while the random level points are template indices
    // from 0, with the maximum excluded. Values given to activeLevel and tmpActiveLevel do not
    // last, since ChooseLevel overwrites both at the start.
    registry.Type<GameManager>("GameManager")
        .Order(-50)
        .Field("customLevel", &GameManager::customLevel)
        .Field("customLevelNum", &GameManager::customLevelNum)
        .Field("maxAddedLevelCounter", &GameManager::maxAddedLevelCounter)
        .Field("minRandomLevelPoint", &GameManager::minRandomLevelPoint)
        .Field("maxRandomLevelPoint", &GameManager::maxRandomLevelPoint)
        .Field("upgradeContainer", &GameManager::upgradeContainer)
        .Field("buttonShop", &GameManager::buttonShop)
        .Field("levelTextParent", &GameManager::levelTextParent)
        .Field("textLevelCounter", &GameManager::textLevelCounter)
        .Field("activeLevel", &GameManager::activeLevel)
        .Field("tmpActiveLevel", &GameManager::tmpActiveLevel)
        .Field("isPlaying", &GameManager::isPlaying)
        .Field("levels", &GameManager::levels)
        .Field("LevelPlayTimer", &GameManager::LevelPlayTimer)
        .Method("StartGame", &GameManager::StartGame)
        .Method("FinishGame", &GameManager::FinishGame)
        .Method("GameOver", &GameManager::GameOver)
        .Method("RateThisApp", &GameManager::RateThisApp)
        .Method("CloseLevelParent", &GameManager::CloseLevelParent)
        .Method("OnLowMemory", &GameManager::OnLowMemory);

    // Lists the level's references, such as its spawners, path and finish points, next to its
    // outcome flags isFail and isSuccess. The methods registered are the two outcomes and the
    // change of spawner.
    registry.Type<LevelController>("LevelController")
        .Field("enemySpawners", &LevelController::enemySpawners)
        .Field("finishTs", &LevelController::finishTs)
        .Field("levelGrounds", &LevelController::levelGrounds)
        .Field("enemyFinishT", &LevelController::enemyFinishT)
        .Field("path", &LevelController::path)
        .Field("enemySpawnerCount", &LevelController::enemySpawnerCount)
        .Field("isFail", &LevelController::isFail)
        .Field("isSuccess", &LevelController::isSuccess)
        .Method("LevelSuccess", &LevelController::LevelSuccess)
        .Method("LevelFail", &LevelController::LevelFail)
        .Method("ChangeSpawner", &LevelController::ChangeSpawner);
}

}  // namespace hl
