#include "game/flow/GameManager.h"

#include <algorithm>
#include <string>

#include "game/crowd/CharacterParent.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/StoredValues.h"
#include "game/meta/UIManager.h"
#include "game/services/KestovaManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/StringTable.h"
#include "platform/nav/NavWorld.h"
#include "platform/services/Attribution.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace hl {

namespace {
// The level a win leads to, 0-based: at the last level the counter can hold, the player plays
// it again.
int LevelAfter(int level) {
    return std::min(level, StoredValues::kMaxLevelCounter - 1) + 1;
}
}  // namespace

void GameManager::Awake() {
    Instance = this;
    // Touches become drags after 10 px: the touch panel's steering relies on it.
    if (Scene* s = gameObject()->scene()) s->System<EventSystem>().dragThreshold = 10;
}

void GameManager::Start() {
    Application::targetFrameRate = 300;
    Application::neverSleep = true;
    Application::UnloadUnusedAssets();
    ObjectRef<GameManager> self(this);
    Application::lowMemory = [self] {
        if (self) self->OnLowMemory();
    };

    WriteFirstRunDefaults();
    if (UIManager* ui = UIManager::Instance) ui->UpdateGoldText(false, 0);
    ChooseLevel();
    PrepareNextLevel();

    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    if (activeLevel == 0 || (rc && !rc->upgradeAvailable)) {
        if (upgradeContainer) upgradeContainer->SetActive(false);
        if (buttonShop) buttonShop->SetActive(false);
    }
    if (KestovaManager* km = KestovaManager::instance)
        km->ShowInterstitialAndBannerAds(AdvertisingTypes::Banner);
}

void GameManager::Update() {
    LevelPlayTimer += Time::deltaTime;
}

void GameManager::OnDestroy() {
    // The notice must not outlive the scene that registered it.
    Application::lowMemory = nullptr;
}

void GameManager::WriteFirstRunDefaults() {
    if (SaveStore::HasKey(SaveKeys::LevelCounter)) return;
    SaveStore::SetInt(SaveKeys::LevelCounter, 0);
    SaveStore::SetInt(SaveKeys::GoldCounter, 0);
    SaveStore::SetInt(SaveKeys::Upgrade0Level, 1);
    SaveStore::SetInt(SaveKeys::Upgrade1Level, 1);
    SaveStore::SetInt(SaveKeys::Sound, 1);
    SaveStore::SetInt(SaveKeys::Vibration, 1);
    SaveStore::SetString(SaveKeys::WeaponItem(0), SaveKeys::StatusSelected);
    SaveStore::SetString(SaveKeys::WeaponItem(1), SaveKeys::StatusObtained);
    SaveStore::SetString(SaveKeys::WeaponItem(2), SaveKeys::StatusObtained);
    SaveStore::SetString(SaveKeys::CharacterItem(0), SaveKeys::StatusSelected);
    SaveStore::Save();
}

void GameManager::ChooseLevel() {
    activeLevel = customLevel ? customLevelNum - 1 : StoredValues::LevelCounter();
    tmpActiveLevel = activeLevel >= maxAddedLevelCounter
                         ? Random::Range(minRandomLevelPoint, maxRandomLevelPoint)
                         : activeLevel;
    const int count = static_cast<int>(levels.size());
    if (tmpActiveLevel < 0 || tmpActiveLevel >= count) {
        // A configuration error: play something rather than nothing, and say so.
        Log::Warning("level template " + std::to_string(tmpActiveLevel) + " for level " +
                     std::to_string(activeLevel + 1) + " is outside the " + std::to_string(count) +
                     " level templates; playing template 0");
        tmpActiveLevel = 0;
    }
    if (tmpActiveLevel >= count || !levels[tmpActiveLevel]) return;
    const GameObject& source = *levels[tmpActiveLevel];
    const Transform& t = source.transform();
    if (Scene* s = gameObject()->scene())
        level_ = s->Instantiate(source, t.localPosition(), t.localRotation());
}

// The navmesh of the level a win leads to is built while this one plays, so that its first
// frame does not wait for it. Past the levels in fixed order the next one is drawn only when it
// opens: the mesh of every template the draw may give is built instead. A level played again
// finds its mesh among the builds kept.
void GameManager::PrepareNextLevel() {
    Scene* s = gameObject()->scene();
    const int next = customLevel ? customLevelNum - 1 : LevelAfter(activeLevel);
    if (!s || next < 0) return;
    const int count = static_cast<int>(levels.size());
    auto prepare = [&](int index) {
        if (index >= 0 && index < count && levels[index])
            s->System<NavWorld>().PrepareFor(*levels[index]);
    };
    if (next < maxAddedLevelCounter) {
        prepare(next);
        return;
    }
    // Random::Range gives min when the range is empty.
    const int end = std::max(maxRandomLevelPoint, minRandomLevelPoint + 1);
    for (int index = minRandomLevelPoint; index < end; ++index) prepare(index);
}

void GameManager::StartGame() {
    isPlaying = true;
    if (UIManager* ui = UIManager::Instance) ui->LevelStart();
    if (textLevelCounter)
        textLevelCounter->text = Localize("level.label", {std::to_string(activeLevel + 1)});
    if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Rigid);
    KestovaManager::GameStateEvent(EventTypes::Start, activeLevel + 1);
    if (CharacterParent* crowd = CharacterParent::instance) crowd->StartMovement();
    if (EnemySpawner* spawner = EnemySpawner::instance) spawner->StartSpawn();
    Invoke([this] { CloseLevelParent(); }, 2.0f);
    if (activeLevel == 10 || activeLevel == 20 || activeLevel == 30 || activeLevel == 40 ||
        activeLevel == 50) {
        // Tokens are keyed by the 1-based level number.
        if (auto token = Services::config().AttributionToken(activeLevel + 1))
            Services::attribution().TrackEvent(*token);
    }
}

void GameManager::FinishGame() {
    isPlaying = false;
    if (UIManager* ui = UIManager::Instance) ui->LevelEnd();
    SaveStore::SetInt(SaveKeys::LevelCounter, LevelAfter(activeLevel));
    if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Success);
    KestovaManager::GameStateEvent(EventTypes::Complete, activeLevel + 1);
    SaveStore::SetInt(SaveKeys::FreeUpgradeReward0, 0);
    SaveStore::SetInt(SaveKeys::FreeUpgradeReward1, 0);
    SaveStore::SetInt(SaveKeys::FreeUpgradeReward2, 0);
}

void GameManager::GameOver() {
    isPlaying = false;
    if (UIManager* ui = UIManager::Instance) ui->LevelFail();
    if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Fail);
    KestovaManager::GameStateEvent(EventTypes::Fail, activeLevel + 1);
}

void GameManager::RateThisApp() {
    if (SaveStore::GetInt(SaveKeys::IsRateShow, 0) != 1) SaveStore::SetInt(SaveKeys::IsRateShow, 1);
}

void GameManager::CloseLevelParent() {
    if (levelTextParent) levelTextParent->SetActive(false);
}

void GameManager::OnLowMemory() {
    Application::UnloadUnusedAssets();
}

}  // namespace hl
