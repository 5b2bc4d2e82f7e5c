/*
 * Builds the small scene the shop and upgrade tests share and gives them short ways to reach its
 * objects, texts, cells and events. The scene is one JSON text with two placeholders, which
 * LoadGame fills with a test's extra settings before loading it. The templates it names have to be
 * loaded first. Reload clears the scene and builds it again with the same settings, as when the
 * game moves on to its next level.
 */
#include "ShopScene.h"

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

}  // namespace

// The ASSERT macros leave this function alone, not the calling test, which goes on after a failed
// load.
void ShopScene::LoadGame(const std::string& remote, const std::string& km) {
    remote_ = remote;
    km_ = km;
    // Templates outlive a scene, so a second load within the same test, such as the one from
    // Reload, skips them.
    if (!templatesLoaded_) {
        ASSERT_TRUE(
            LoadTemplates({SourcePath("tests/game/meta/data/shop_world.json"),
                           SourcePath("data/ui/upgrades.json"), SourcePath("data/ui/shop.json")}));
        templatesLoaded_ = true;
    }
    std::string json = kScene;
    // The marker is 8 characters long and follows the last member, progressionRate, with no comma
    // after it. The comma therefore comes with the inserted text: an empty string leaves
    // "progressionRate": 5 as the end, and anything else follows it after ", ".
    json.replace(json.find("%REMOTE%"), 8, remote.empty() ? "" : ", " + remote);
    // This marker is the whole body of its object, so the text goes in as it is, with no comma
    // added.
    json.replace(json.find("%KM%"), 4, km);
    ASSERT_TRUE(Load(json, "shop_scene.json"));
    // A few frames let the objects start and settle before a test looks at them.
    Step(3);
}

void ShopScene::Reload() {
    scene.Clear();
    // Copies, because LoadGame takes references and assigns these same two members.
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

// An object without a Text component fails the test but still returns an empty string, so the
// caller's comparison can run.
std::string ShopScene::TextAt(std::string_view path) {
    Text* t = Get(path).GetComponent<Text>();
    if (!t) ADD_FAILURE() << path << " has no text";
    return t ? t->text : "";
}

// UpgradePath(2, "PriceFace") gives
// "Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade2/PriceFace"; with no second argument the
// path ends at the button itself.
std::string ShopScene::UpgradePath(int i, std::string_view below) const {
    std::string p = "Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade" + std::to_string(i);
    if (!below.empty()) p += "/" + std::string(below);
    return p;
}

// The at() call throws for an index without a cell. A negative index becomes a huge size_t and
// throws as well.
ShopItem& ShopScene::WeaponCell(int i) {
    return *shop().weaponItems.at(static_cast<size_t>(i));
}

ShopItem& ShopScene::CharacterCell(int i) {
    return *shop().characterItems.at(static_cast<size_t>(i));
}

// Returns the matches in the order they were logged. An event with no name reads as an empty one
// and is left out of a search for a real name.
std::vector<Json> ShopScene::Custom(const std::string& name) const {
    std::vector<Json> out;
    for (Json& j : Events("analytics", "custom"))
        if (j.value("name", "") == name) out.push_back(std::move(j));
    return out;
}

}  // namespace hl::test
