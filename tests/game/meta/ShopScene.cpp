#include "ShopScene.h"

#include <fstream>
#include <sstream>

#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "platform/data/SceneDocument.h"
#include "platform/services/EventsLog.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace hl::test {

namespace {

// Six character sets, all of the one small member template. The shop's close relay shows the
// settings panel here, so that a stray close is seen.
constexpr const char* kScene = R"({"objects": [
  {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {
     "randomUnlockCost": 500, "shopRewardMoney": 200, "upgradeAvailable": true,
     "gameDifficulty": 1, "progressionRate": 5%REMOTE%}}},
  {"name": "GameManager", "components": {"GameManager": {
     "levels": [{"template": "Level_M"}], "maxAddedLevelCounter": 1, "maxRandomLevelPoint": 1,
     "upgradeContainer": "Canvas/PanelMain/UpgradeContainer",
     "buttonShop": "Canvas/PanelMain/ButtonShop"}}},
  {"name": "UIManager", "components": {"UIManager": {
     "panelMain": "Canvas/PanelMain", "panelShop": "Canvas/Shop/PanelShop",
     "panelSettings": "Canvas/Settings", "gameScoreText": "Canvas/Gold"}}},
  {"name": "KestovaManager", "components": {"KestovaManager": {%KM%}}},
  {"name": "PathFollower", "components": {"PathFollower": {}}, "children": [
    {"name": "CharacterParent", "components": {
       "RigidBody": {"useGravity": false},
       "BoxCollider": {"isTrigger": true, "size": [3, 2, 3]},
       "CharacterParent": {
         "parentRB": "PathFollower/CharacterParent",
         "leftEdgeT": "PathFollower/LeftEdge", "rightEdgeT": "PathFollower/RightEdge",
         "charPrefabs": [{"template": "Member"}, {"template": "Member"}, {"template": "Member"},
                         {"template": "Member"}, {"template": "Member"}, {"template": "Member"}],
         "bossCharacter": {"template": "Boss"},
         "characterCollector": "PathFollower/CharacterParent/Collector"}},
     "children": [{"name": "Collector"}]},
    {"name": "LeftEdge", "position": [-5, 0, 0]},
    {"name": "RightEdge", "position": [5, 0, 0]}]},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "Gold", "components": {"Text": {}}},
    {"name": "PanelMain", "children": [
      {"name": "UpgradeContainer", "children": [
        {"name": "Upgrades", "template": "UpgradeButtons"}]},
      {"name": "ButtonShop"}]},
    {"name": "Settings", "active": false},
    {"name": "Shop", "template": "ShopPanel", "components": {"Button": {"onClick": [
      {"object": "UIManager", "component": "UIManager", "method": "SettingsHandler",
       "argument": true}]}}}]}
]})";

std::string Source(const std::string& path) {
    return std::string(HORDELINE_SOURCE_DIR) + "/" + path;
}

}  // namespace

void ShopScene::SetUp() {
    SceneFixture::SetUp();
    RegisterGameTypes(TypeRegistry::Get());
    std::string notice, error;
    store = SqliteStore::Open(dir.Path().string(), notice, error);
    ASSERT_TRUE(store) << error;
    SaveStore::Use(store.get());
    ServiceOptions o;
    o.saveDir = dir.Path().string();
    o.servicesFile = Source("data/services.json");
    host = StartServices(o, error);
    ASSERT_TRUE(host) << error;
    host->Attach(scene);
    GameManager::LevelPlayTimer = 0;
    RemoteConfigManager::RwWatched = false;
}

void ShopScene::TearDown() {
    SceneFixture::TearDown();
    host.reset();
    SaveStore::Use(nullptr);
    store.reset();
    GameManager::LevelPlayTimer = 0;
    RemoteConfigManager::RwWatched = false;
}

void ShopScene::LoadGame(const std::string& remote, const std::string& km) {
    remote_ = remote;
    km_ = km;
    if (!templatesLoaded_) {
        ASSERT_TRUE(LoadTemplates({Source("tests/game/meta/data/shop_world.json"),
                                   Source("data/ui/upgrades.json"), Source("data/ui/shop.json")}));
        templatesLoaded_ = true;
    }
    std::string json = kScene;
    json.replace(json.find("%REMOTE%"), 8, remote.empty() ? "" : ", " + remote);
    json.replace(json.find("%KM%"), 4, km);
    ASSERT_TRUE(Load(json, "shop_scene.json"));
    Step(3);
}

void ShopScene::LoadGameScene() {
    const std::string file = Source("data/scenes/game.json");
    DataErrors errors;
    auto doc = SceneDocument::Read(file, errors);
    ASSERT_TRUE(doc) << Describe(errors);
    ASSERT_TRUE(LoadTemplates(doc->TemplateFiles()));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(Load(text.str(), file));
    Step(3);
}

void ShopScene::Reload() {
    scene.Clear();
    const std::string remote = remote_, km = km_;
    LoadGame(remote, km);
}

GameObject& ShopScene::Get(std::string_view path) {
    GameObject* go = scene.Find(path);
    if (!go) ADD_FAILURE() << "no object " << path;
    return *go;
}

bool ShopScene::Active(std::string_view path) {
    return Get(path).activeSelf();
}

std::string ShopScene::TextAt(std::string_view path) {
    Text* t = Get(path).GetComponent<Text>();
    if (!t) ADD_FAILURE() << path << " has no text";
    return t ? t->text : "";
}

std::string ShopScene::UpgradePath(int i, std::string_view below) const {
    std::string p = "Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade" + std::to_string(i);
    if (!below.empty()) p += "/" + std::string(below);
    return p;
}

ShopItem& ShopScene::WeaponCell(int i) {
    return *shop().weaponItems.at(static_cast<size_t>(i));
}

ShopItem& ShopScene::CharacterCell(int i) {
    return *shop().characterItems.at(static_cast<size_t>(i));
}

std::vector<Json> ShopScene::Events(const std::string& service, const std::string& kind) const {
    std::vector<Json> out;
    std::ifstream in(host->events().path());
    std::string line;
    while (std::getline(in, line)) {
        Json j;
        std::string error;
        if (!ParseJson(line, j, error)) {
            ADD_FAILURE() << "events log line is not JSON: " << line;
            continue;
        }
        if (j.value("service", "") != service) continue;
        if (!kind.empty() && j.value("kind", "") != kind) continue;
        out.push_back(std::move(j));
    }
    return out;
}

std::vector<Json> ShopScene::Custom(const std::string& name) const {
    std::vector<Json> out;
    for (Json& j : Events("analytics", "custom"))
        if (j.value("name", "") == name) out.push_back(std::move(j));
    return out;
}

}  // namespace hl::test
