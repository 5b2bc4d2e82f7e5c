#pragma once
// The ads, analytics and sound managers in a small game scene, on the real local services (ads,
// analytics, haptics and the events log of a run) and a real save file in a temporary folder.
#include <string>

#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/services/KestovaManager.h"
#include "platform/store/SaveStore.h"
#include "support/GameServicesFixture.h"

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

class ServicesScene : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        ASSERT_TRUE(LoadTemplates({SourcePath("tests/game/services/data/services_level.json")}));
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
    // The game's own scene with its templates; `creative` switches the creative build on as
    // the command line's --set would.
    void LoadGameScene(bool creative, int frames = 3) {
        if (creative)
            LoadShippedScene(frames, "\"isCreativeBuild\": false", "\"isCreativeBuild\": true");
        else
            LoadShippedScene(frames);
    }

    // The next scene load with the same settings: objects go, statics and the store stay.
    void Reload(int frames = 2) {
        scene.Clear();
        const std::string km = km_, remote = remote_;
        LoadGame(km, remote, frames);
    }

    KestovaManager& km() { return *KestovaManager::instance; }

  private:
    std::string km_, remote_;
};

}  // namespace hl::test
