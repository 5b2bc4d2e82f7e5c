#pragma once
// The ads, analytics and sound managers in a small game scene, on the real local services (ads,
// analytics, haptics and the events log of a run) and a real save file in a temporary folder.
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/services/KestovaManager.h"
#include "platform/data/Json.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServiceHost.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteStore.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace hl::test {

// %KM% and %REMOTE% take extra JSON members of the ads manager and of the remote values.
inline constexpr const char* kServicesScene = R"({"objects": [
  {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {
     "gameDifficulty": 1, "progressionRate": 5%REMOTE%}}},
  {"name": "GameManager", "components": {"GameManager": {
     "levels": [{"template": "Level_S"}], "maxRandomLevelPoint": 1}}},
  {"name": "KestovaManager", "components": {"KestovaManager": {%KM%
     "buttonCreativePanel": "Canvas/CreativePanel",
     "buttonGreenScreenOn": "Canvas/CreativePanel/GreenOn",
     "buttonGreenScreenOff": "Canvas/CreativePanel/GreenOff",
     "firebaseController": "ControllerFirebase"}}},
  {"name": "ControllerFirebase", "active": false, "components": {"ControllerFirebase": {}}},
  {"name": "SFXMenager", "components": {
     "AudioSource": {},
     "SFXMenager": {"SoundList": ["correct", "fail", "win", "coin", "car_crash"],
                    "SFXSource": "SFXMenager"}}},
  {"name": "VerticalFog", "components": {"MeshRenderer": {"mesh": "", "color": "#FFFFFF"}}},
  {"name": "Buildings", "children": [{"name": "Tower", "position": [20, 0, 40]}]},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "CreativePanel", "active": false, "children": [
      {"name": "GreenOn", "active": false}, {"name": "GreenOff"}]}]}
]})";

class ServicesScene : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
        std::string notice, error;
        store = SqliteStore::Open(dir.Path().string(), notice, error);
        ASSERT_TRUE(store) << error;
        SaveStore::Use(store.get());
        ServiceOptions o;
        o.saveDir = dir.Path().string();
        o.servicesFile = std::string(HORDELINE_SOURCE_DIR) + "/data/services.json";
        o.audioFolder = std::string(HORDELINE_SOURCE_DIR) + "/data/audio";
        host = StartServices(o, error);
        ASSERT_TRUE(host) << error;
        host->Attach(scene);
        GameManager::LevelPlayTimer = 0;
        RemoteConfigManager::RwWatched = false;
        ASSERT_TRUE(LoadTemplates(
            {std::string(HORDELINE_SOURCE_DIR) + "/tests/game/services/data/services_level.json"}));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        host.reset();
        SaveStore::Use(nullptr);
        store.reset();
        GameManager::LevelPlayTimer = 0;
        RemoteConfigManager::RwWatched = false;
    }

    // Loads the scene and runs `frames` frames. km and remoteValues: extra JSON members of the
    // ads manager (each ending with a comma) and of the remote values (a plain member list).
    void LoadGame(const std::string& km = "", const std::string& remoteValues = "",
                  int frames = 2) {
        km_ = km;
        remote_ = remoteValues;
        std::string json = kServicesScene;
        json.replace(json.find("%KM%"), 4, km);
        json.replace(json.find("%REMOTE%"), 8, remoteValues.empty() ? "" : ", " + remoteValues);
        ASSERT_TRUE(Load(json, "services.json"));
        Step(frames);
    }
    // The game's own scene, data/scenes/game.json, with its templates; `creative` switches the
    // creative build on as the command line's --set would.
    void LoadGameScene(bool creative, int frames = 3);

    // The next scene load with the same settings: objects go, statics and the store stay.
    void Reload(int frames = 2) {
        scene.Clear();
        const std::string km = km_, remote = remote_;
        LoadGame(km, remote, frames);
    }

    KestovaManager& km() { return *KestovaManager::instance; }
    LocalAds& ads() { return host->ads(); }

    // Events of `service` written so far, in order.
    std::vector<Json> Events(const std::string& service) const;
    // "kind/name" of every "ads" event so far ("rewarded/shown", "banner/loaded").
    std::vector<std::string> AdSteps() const;

    TempDir dir;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<ServiceHost> host;

  private:
    std::string km_, remote_;
};

}  // namespace hl::test
