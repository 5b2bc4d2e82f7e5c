/*
 * Builds a small game scene from JSON held in memory and gives the level-end tests the means to
 * drive and read it. A test stores its progress first, then loads the scene with optional config
 * overrides, ends a level and lets time run, and finally looks objects up by path. Progress has to
 * be stored before loading so that the components start with it. Reloading is replaced by a flag,
 * which leaves the finished scene in place for the checks. Lookups of a missing object record a
 * test failure and hand back a value that stands out.
 */
#include "UIManagerScene.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace hl::test {

namespace {

// The needle swings -45..45 degrees over 1.6 s, as in the game; the offer's items are two
// progress items of the shape the level end expects.
constexpr const char* kScene = R"({"objects": [
  {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {
     "successEarnValue": 10, "failEarnValue": 3, "progressionRate": 5, "getButtonDelay": 0.5,
     "interstitialStartLevel": 3, "interstitialBeforeLevelCompleted": false,
     "interstitialTimeInterval": 60, "interstitialBeforeRwTimeInterval": 30,
     "interstitialType": 0, "progressionWeaponOrder": "1*0*1*0*1*0*1",
     "gameDifficulty": 1%REMOTE%}}},
  {"name": "GameManager", "components": {"GameManager": {
     "levels": [{"template": "Level_A"}], "maxAddedLevelCounter": 1, "maxRandomLevelPoint": 1,
     "upgradeContainer": "Canvas/Main/Upgrades", "buttonShop": "Canvas/Main/ShopButton"}}},
  {"name": "UIManager", "components": {"UIManager": {
     "confettiObject": "Confetti", "confettiObjectFail": "ConfettiFail",
     "panelMain": "Canvas/Main", "panelGame": "Canvas/Game", "panelSuccess": "Canvas/Success",
     "panelFail": "Canvas/Fail", "panelSettings": "Canvas/Settings",
     "panelDynamicClaim": "Canvas/Claim", "panelSpecialOffer": "Canvas/Offer",
     "buttonDynamicClaim": "Canvas/Claim/ClaimButton",
     "buttonLevelEarnGet": "Canvas/Claim/CollectButton", "panelShop": "Canvas/Shop",
     "dynamicBarIndicators": "Canvas/Claim/Needle",
     "buttonSpecialOffer": "Canvas/Offer/Take", "buttonSpecialNoThanks": "Canvas/Offer/NoThanks",
     "buttonSpecialOk": "Canvas/Offer/Ok",
     "gameScoreText": "Canvas/Gold", "levelEarnButtonText": "Canvas/Claim/CollectButton/Label",
     "claimButtonText": "Canvas/Claim/ClaimButton/Amount",
     "claimButtonFlagText": "Canvas/Claim/ClaimButton/Flag",
     "specialOfferImage": "Canvas/Offer/Picture",
     "buttonSoundOn": "Canvas/Settings/SoundOn", "buttonSoundOff": "Canvas/Settings/SoundOff",
     "buttonVibrationOn": "Canvas/Settings/VibrationOn",
     "buttonVibrationOff": "Canvas/Settings/VibrationOff",
     "progressionItems": ["Canvas/Success/Item0", "Canvas/Success/Item1"]}}},
  {"name": "KestovaManager", "components": {"KestovaManager": {%KM%}}},
  {"name": "Shop", "components": {"ShopController": {
     "weaponItems": ["Shop/W0", "Shop/W1", "Shop/W2", "Shop/W3", "Shop/W4"]}}, "children": [
    {"name": "W0", "components": {"ShopItem": {"itemIndex": 0}}},
    {"name": "W1", "components": {"ShopItem": {"itemIndex": 1}}},
    {"name": "W2", "components": {"ShopItem": {"itemIndex": 2}}},
    {"name": "W3", "components": {"ShopItem": {"itemIndex": 3}}},
    {"name": "W4", "components": {"ShopItem": {"itemIndex": 4}}}]},
  {"name": "Upgrades", "components": {"UpgradeController": {
     "lvlText": ["Canvas/Main/Upgrades/L0", "Canvas/Main/Upgrades/L1", "Canvas/Main/Upgrades/L2"]}}},
  {"name": "PathFollower", "components": {"PathFollower": {}}},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 15, -12], "components": {
     "Camera": {}, "CameraMovement": {"characterT": "PathFollower", "shopTargetPos": [7, 9, -9]}}},
  {"name": "Confetti", "active": false},
  {"name": "ConfettiFail", "active": false},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "Gold", "components": {"Text": {}}},
    {"name": "Main", "children": [
      {"name": "Upgrades", "children": [
        {"name": "L0", "components": {"Text": {}}}, {"name": "L1", "components": {"Text": {}}},
        {"name": "L2", "components": {"Text": {}}}]},
      {"name": "ShopButton"}]},
    {"name": "Game", "active": false},
    {"name": "Success", "active": false, "children": [
      {"name": "Item0", "active": false, "children": [
        {"name": "Frame", "children": [{"name": "Fill", "components": {"Image": {
           "sprite": "weapon3", "type": "Filled", "fillAmount": 0}}}]},
        {"name": "Percent", "components": {"Text": {}}}]},
      {"name": "Item1", "active": false, "children": [
        {"name": "Frame", "children": [{"name": "Fill", "components": {"Image": {
           "sprite": "weapon4", "type": "Filled", "fillAmount": 0}}}]},
        {"name": "Percent", "components": {"Text": {}}}]}]},
    {"name": "Fail", "active": false},
    {"name": "Settings", "active": false, "children": [
      {"name": "SoundOn"}, {"name": "SoundOff"}, {"name": "VibrationOn"}, {"name": "VibrationOff"}]},
    {"name": "Shop", "active": false},
    {"name": "Claim", "active": false, "children": [
      {"name": "Needle", "components": {"AnimationPlayer": {"playOnStart": "Swing"}}, "children": [
        {"name": "Swing", "components": {"AnimationClip": {"length": 1.6, "loop": true}},
         "children": [{"name": "Angle", "components": {"AnimationTrack": {
           "property": "LocalEulerAngles",
           "keys": [[0, 0, 0, 0], [0.4, 0, 0, 45], [1.2, 0, 0, -45], [1.6, 0, 0, 0]]}}}]}]},
      {"name": "ClaimButton", "components": {"Button": {}}, "children": [
        {"name": "Amount", "components": {"Text": {}}}, {"name": "Flag", "components": {"Text": {}}}]},
      {"name": "CollectButton", "active": false, "components": {"Button": {}}, "children": [
        {"name": "Label", "components": {"Text": {}}}]}]},
    {"name": "Offer", "active": false, "children": [
      {"name": "Picture", "components": {"Image": {}}},
      {"name": "Take", "components": {"Button": {}}},
      {"name": "NoThanks", "components": {"Button": {}}},
      {"name": "Ok", "active": false, "components": {"Button": {}}}]}]}
]})";

}  // namespace

void UIManagerScene::SetUp() {
    GameServicesFixture::SetUp();
    // The reloader only notes the request. The old scene stays loaded, so gold, labels and stored
    // values can still be read after the level end asks for a reload.
    scene.SetReloader([this](Scene&) { reloaded = true; });
}

// remote is a list of JSON members without a leading comma, added to the remote config; km fills
// the otherwise empty KestovaManager object. An override such as "successEarnValue": 2147483647
// repeats a key already in the scene, so the tests depend on the later one winning. The ASSERT
// macros only leave this function; the calling test goes on after a failed load.
void UIManagerScene::LoadGame(const std::string& remote, const std::string& km) {
    // Some tests load the scene several times in a loop. The level templates are read once per
    // fixture object and kept for the later rounds.
    if (!templatesLoaded_) {
        ASSERT_TRUE(LoadTemplates({SourcePath("tests/game/flow/data/flow_levels.json")}));
        templatesLoaded_ = true;
    }
    std::string json = kScene;
    // The 8 is the length of the placeholder. It sits right after the last config value, so the
    // comma is added only when there is something to follow it; a trailing comma would make the
    // JSON invalid.
    json.replace(json.find("%REMOTE%"), 8, remote.empty() ? "" : ", " + remote);
    // This placeholder is 4 characters long and stands alone between braces, so the text goes in
    // without a comma, and an empty one leaves a valid empty object.
    json.replace(json.find("%KM%"), 4, km);
    ASSERT_TRUE(Load(json, "ui_manager.json"));
    // Two frames pass before the test goes on, so the components have started and updated by the
    // time it presses a button or ends the level.
    Step(2);
}

// counter is the number of levels already passed, so 1 means level number 2 is played. Weapons 3
// and 4 are left out on purpose of the keys written here: tests read a default such as "absent" to
// see that nothing was unlocked. Keys not listed keep their value, so a test that loops must
// delete its own.
void UIManagerScene::StoreProgress(int counter, int gold) {
    SaveStore::SetInt("LevelCounter", counter);
    SaveStore::SetInt("GoldCounter", gold);
    SaveStore::SetInt("upgrade0_level", 1);
    SaveStore::SetInt("upgrade1_level", 1);
    SaveStore::SetInt("Sound", 1);
    SaveStore::SetInt("Vibration", 1);
    SaveStore::SetString("WeaponItem_0", "Selected");
    SaveStore::SetString("WeaponItem_1", "Obtained");
    SaveStore::SetString("WeaponItem_2", "Obtained");
    SaveStore::SetString("CharacterItem_0", "Selected");
}

// The failure is not fatal, so the test runs on and null comes back; the helpers below check for
// it before using the object.
GameObject* UIManagerScene::Get(std::string_view path) {
    GameObject* go = scene.Find(path);
    if (!go) ADD_FAILURE() << "no object " << path;
    return go;
}

// Parents count as well: an active item under a hidden panel is reported as inactive. A mistyped
// path also gives false, but the failure recorded by Get keeps an EXPECT_FALSE from passing
// unnoticed.
bool UIManagerScene::Active(std::string_view path) {
    const GameObject* go = Get(path);
    return go && go->activeInHierarchy();
}

// An object without a Text gives a marker instead of an empty string, since empty is a real state:
// the per cent label is empty until the bar starts to fill.
std::string UIManagerScene::TextAt(std::string_view path) {
    const GameObject* go = Get(path);
    const Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text>";
}

// Reads the x axis alone, which is enough for panels and buttons that grow evenly. A missing
// object gives -1, below the 0 at which growth starts.
float UIManagerScene::ScaleAt(std::string_view path) {
    const GameObject* go = Get(path);
    return go ? go->transform().localScale().x : -1;
}

// The level has to be started and given a frame before it can be won or lost. seconds runs from
// the result, not from the start, so 1.9 stops just short of the panels at 2 s and 2.05 just after
// them.
void UIManagerScene::EndLevel(bool won, float seconds) {
    GameManager::Instance->StartGame();
    Step();
    if (won)
        LevelController::instance->LevelSuccess();
    else
        LevelController::instance->LevelFail();
    RunSeconds(seconds);
}

}  // namespace hl::test
