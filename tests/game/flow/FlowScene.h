#pragma once
// The game's managers in a small scene with three level templates (Level_A, Level_B, Level_C),
// with recording services and a store installed.
#include <string>
#include <utility>
#include <vector>

#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/Services.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"
#include "support/SceneFixture.h"

namespace hl::test {

struct RecordingAnalytics final : AnalyticsService {
    std::vector<std::pair<std::string, int>> levels;  // (kind, level number)
    void LevelEvent(LevelEventKind kind, int level) override {
        levels.emplace_back(LevelEventKindName(kind), level);
    }
    void CustomEvent(const std::string&, int,
                     const std::vector<std::pair<std::string, int>>&) override {}
    void Transaction(const std::string&, int, int, int, const std::string&) override {}
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& [k, l] : levels) n += k == kind;
        return n;
    }
};

struct RecordingHaptics final : HapticsService {
    std::vector<std::string> played;
    void Play(HapticPattern p) override { played.push_back(HapticPatternName(p)); }
};

struct RecordingAttribution final : AttributionService {
    std::vector<std::string> tokens;
    void TrackEvent(const std::string& token) override { tokens.push_back(token); }
};

inline std::string FlowLevelsFile() {
    return std::string(HORDELINE_SOURCE_DIR) + "/tests/game/flow/data/flow_levels.json";
}

// GameManager comes first in the file on purpose: remote values must still be read before it.
// %GM% and %REMOTE% take extra JSON members of those components.
inline constexpr const char* kFlowScene = R"({"objects": [
  {"name": "GameManager", "components": {"GameManager": {%GM%
     "levels": [{"template": "Level_A"}, {"template": "Level_B"}, {"template": "Level_C"}],
     "upgradeContainer": "Canvas/Main/Upgrades", "buttonShop": "Canvas/Main/Shop",
     "levelTextParent": "Canvas/Game/LevelParent",
     "textLevelCounter": "Canvas/Game/LevelParent/Label"}}},
  {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {%REMOTE%}}},
  {"name": "UIManager", "components": {"UIManager": {
     "panelMain": "Canvas/Main", "panelGame": "Canvas/Game", "panelSuccess": "Canvas/Success",
     "panelFail": "Canvas/Fail", "panelDynamicClaim": "Canvas/Claim",
     "confettiObject": "Confetti", "confettiObjectFail": "ConfettiFail",
     "gameScoreText": "Canvas/Gold", "levelEarnButtonText": "Canvas/Claim/Earn"}}},
  {"name": "KestovaManager", "components": {"KestovaManager": {}}},
  {"name": "PathFollower", "components": {"PathFollower": {}}},
  {"name": "Confetti", "active": false},
  {"name": "ConfettiFail", "active": false},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "Gold", "components": {"Text": {}}},
    {"name": "Main", "children": [{"name": "Upgrades"}, {"name": "Shop"}]},
    {"name": "Game", "active": false, "children": [
      {"name": "LevelParent", "children": [{"name": "Label", "components": {"Text": {}}}]}]},
    {"name": "Success", "active": false},
    {"name": "Fail", "active": false},
    {"name": "Claim", "active": false, "children": [{"name": "Earn", "components": {"Text": {}}}]}]}
]})";

class FlowScene : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
        config.attributionTokens = {
            {11, "lvl011"}, {21, "lvl021"}, {31, "lvl031"}, {41, "lvl041"}, {51, "lvl051"}};
        Services::Set set;
        set.analytics = &analytics;
        set.haptics = &haptics;
        set.attribution = &attribution;
        set.remoteConfig = &remote;
        set.config = &config;
        Services::Install(set);
        SaveStore::Use(&memory);
        GameManager::LevelPlayTimer = 0;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        SaveStore::Use(nullptr);
        Services::Uninstall();
    }

    // Loads the scene and runs its first frames. gm and remoteValues: extra JSON members
    // ("customLevel": true,) of the game manager (each ending with a comma) and of the remote
    // values (a plain member list).
    void LoadGame(const std::string& gm = "", const std::string& remoteValues = "",
                  int frames = 2) {
        if (!templatesLoaded_) {
            ASSERT_TRUE(LoadTemplates({FlowLevelsFile()}));
            templatesLoaded_ = true;
        }
        std::string json = kFlowScene;
        json.replace(json.find("%GM%"), 4, gm);
        json.replace(json.find("%REMOTE%"), 8, remoteValues);
        ASSERT_TRUE(Load(json));
        Step(frames);
    }

    // A new scene load for the next level: every object goes, statics and the store stay.
    void Reload(const std::string& gm = "", const std::string& remoteValues = "") {
        scene.Clear();
        LoadGame(gm, remoteValues);
    }

    bool Active(const std::string& path) const {
        GameObject* go = scene.Find(path);
        return go && go->activeSelf();
    }

    RecordingAnalytics analytics;
    RecordingHaptics haptics;
    RecordingAttribution attribution;
    RemoteConfig remote;
    ServiceConfig config;
    MemoryStore memory;

  private:
    bool templatesLoaded_ = false;
};

}  // namespace hl::test
