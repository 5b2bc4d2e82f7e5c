// The upgrade buttons and the shop as the shipped game scene wires them, worked by touches.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ShopScene.h"
#include "game/combat/CharacterController.h"
#include "game/meta/UIManager.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace hl::test {
namespace {

// Loads the shipped scene with a prepared save and works it by touches at screen positions, so the
// tests depend on the scene's own layout and button wiring as well as on the shop code.
class ShopControllerGameSceneTest : public ShopScene {
  protected:
    // The base set-up comes first, then the saved values, and the scene last, so that it starts up
    // with this progress already in the store.
    void SetUp() override {
        ShopScene::SetUp();
        // The second level, where the main panel offers the upgrades and the shop.
        SaveStore::SetInt("LevelCounter", 1);
        SaveStore::SetInt("GoldCounter", 620);
        SaveStore::SetString("WeaponItem_0", "Selected");
        SaveStore::SetString("WeaponItem_1", "Obtained");
        SaveStore::SetString("WeaponItem_2", "Obtained");
        SaveStore::SetString("CharacterItem_0", "Selected");
        LoadGameScene();
    }
    // Presses and releases at the centre of the object's rectangle on screen, then runs one frame.
    // A hidden object fails the test, but the assertion leaves only this function and the caller
    // carries on.
    void Touch(std::string_view path) {
        EventSystem& events = scene.System<EventSystem>();
        GameObject& go = Get(path);
        ASSERT_TRUE(go.activeInHierarchy()) << path << " is hidden";
        const Vector2 at =
            go.GetComponent<RectTransform>()->ScreenRectOn(events.screenSize()).center();
        events.PointerDown(at);
        events.PointerUp(at);
        Step(1);
    }
};

// The shop and the crowd refer to guns and characters by plain index, so the lists must be equally
// long and each cell must carry its own position. Every character prefab is checked, since each
// has its own list of guns.
TEST_F(ShopControllerGameSceneTest, CellsMatchTheCrowdsGunsAndCharacterSets) {
    const CharacterParent& c = crowd();
    ASSERT_FALSE(c.charPrefabs.empty());
    EXPECT_EQ(shop().characterItems.size(), c.charPrefabs.size());
    for (const auto& prefab : c.charPrefabs) {
        ASSERT_TRUE(prefab);
        const auto* member = prefab->GetComponent<CharacterController>();
        ASSERT_NE(member, nullptr) << prefab->name;
        EXPECT_EQ(shop().weaponItems.size(), member->guns.size()) << prefab->name;
    }
    for (size_t i = 0; i < shop().weaponItems.size(); ++i)
        EXPECT_EQ(shop().weaponItems[i]->itemIndex, static_cast<int>(i));
    for (size_t i = 0; i < shop().characterItems.size(); ++i)
        EXPECT_EQ(shop().characterItems[i]->itemIndex, static_cast<int>(i));
}

TEST_F(ShopControllerGameSceneTest, UpgradeThenShopWeaponAndBackByTouch) {
    ASSERT_TRUE(Active("Canvas/PanelMain/UpgradeContainer"));
    // Costs are indexed from the first purchase, so entry 0 is the price of going from level 1 to
    // level 2.
    const int price = upgrades().earnUpgradeCosts[0];
    Touch("Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade1");
    EXPECT_EQ(SaveStore::GetInt("upgrade1_level"), 2);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 620 - price);
    EXPECT_EQ(Custom("Income_Upgrade").size(), 1u);

    Touch("Canvas/PanelMain/ButtonShop");
    EXPECT_TRUE(Active("Canvas/Shop/PanelShop"));
    EXPECT_FALSE(Active("Canvas/PanelMain"));
    Step(30);
    Touch("Canvas/Shop/PanelShop/Backdrop/WeaponPanel/Item1");
    EXPECT_EQ(SaveStore::GetString("WeaponItem_1"), "Selected");
    // Only one weapon is selected at a time: the one selected before falls back to Obtained and
    // stays owned.
    EXPECT_EQ(SaveStore::GetString("WeaponItem_0"), "Obtained");
    // The default of -1 keeps an absent key from passing as a valid index.
    EXPECT_EQ(SaveStore::GetInt("SelectedWeaponItem", -1), 1);
    EXPECT_EQ(crowd().activeGunIndex, 1);
    EXPECT_TRUE(Active("Canvas/Shop/PanelShop"));

    Touch("Canvas/Shop/PanelShop/ButtonBack");
    EXPECT_FALSE(Active("Canvas/Shop/PanelShop"));
    EXPECT_TRUE(Active("Canvas/PanelMain"));
}

// The back button has no effect while the random unlock is running. After four seconds the unlock
// has ended, its price has been taken once, and the same button closes the shop.
TEST_F(ShopControllerGameSceneTest, BackWaitsForTheRandomUnlock) {
    Touch("Canvas/PanelMain/ButtonShop");
    Touch("Canvas/Shop/PanelShop/Backdrop/TabCharacters");
    Step(20);
    Touch("Canvas/Shop/PanelShop/Backdrop/CharacterPanel/RandomUnlockButton");
    ASSERT_TRUE(shop().isRandomSystemActive);
    Touch("Canvas/Shop/PanelShop/ButtonBack");
    EXPECT_TRUE(Active("Canvas/Shop/PanelShop"));
    Step(4 * 60);
    EXPECT_FALSE(shop().isRandomSystemActive);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 620 - shop().unlockPrice);
    Touch("Canvas/Shop/PanelShop/ButtonBack");
    EXPECT_FALSE(Active("Canvas/Shop/PanelShop"));
}

TEST_F(ShopControllerGameSceneTest, RefusedTapsShakeWithASoundAndChangeNothing) {
    SaveStore::SetInt("Sound", 1);
    // Too little gold for anything, and the upgrade's free video already spent.
    SaveStore::SetInt("Free_Upgrade_wReward1", 1);
    // 620 - 610 leaves 10 gold. It goes through UIManager and not straight into the store, so the
    // loaded scene learns of the change.
    UIManager::Instance->UpdateGoldText(false, -610);
    const std::string upgrade = "Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade1";
    // The button is not interactable, yet a touch on it must still be answered with the shake and
    // the sound.
    ASSERT_FALSE(Get(upgrade).GetComponent<Button>()->interactable);
    // Flattens the whole store into one text, so that a change to any key, expected or not, shows
    // up in the comparison at the end.
    auto stored = [&] {
        std::string all;
        for (const auto& e : store->Entries())
            all += e.key + "=" + std::to_string(e.intValue) + e.textValue + ";";
        return all;
    };
    const std::string saved = stored();
    std::vector<std::string> heard;
    // Collects the clips played since the lambda was made. It starts from the play count at that
    // moment, which leaves out sounds from loading, and being mutable it keeps its place between
    // calls.
    auto listen = [&, from = host->nullAudio()->plays().size()]() mutable {
        const auto& plays = host->nullAudio()->plays();
        for (; from < plays.size(); ++from) heard.push_back(plays[from].clip);
    };
    // True only if the object has left its rest position five frames after the touch, one in Touch
    // and four here, and is back on exactly that position thirty frames later.
    auto shakes = [&](const std::string& path) {
        auto& rect = *Get(path).GetComponent<RectTransform>();
        const Vector2 rest = rect.anchoredPosition;
        Touch(path);
        Step(4);
        const bool moved = rect.anchoredPosition != rest;
        Step(30);
        return moved && rect.anchoredPosition == rest;
    };

    EXPECT_TRUE(shakes(upgrade));
    Touch("Canvas/PanelMain/ButtonShop");
    Step(30);
    EXPECT_TRUE(shakes("Canvas/Shop/PanelShop/Backdrop/WeaponPanel/Item3")) << "a locked weapon";
    Touch("Canvas/Shop/PanelShop/Backdrop/TabCharacters");
    Step(20);
    EXPECT_TRUE(shakes("Canvas/Shop/PanelShop/Backdrop/CharacterPanel/Item1")) << "not owned";
    EXPECT_TRUE(shakes("Canvas/Shop/PanelShop/Backdrop/CharacterPanel/RandomUnlockButton"));
    EXPECT_FALSE(shop().isRandomSystemActive);
    listen();
    // The refused upgrade and the two refused cells give only the refusal sound, while the shop
    // button and the tab each click. The random unlock button gives both, a click and then the
    // refusal, which accounts for the last pair.
    EXPECT_EQ(heard, (std::vector<std::string>{"refuse", "click", "refuse", "click", "refuse",
                                               "click", "refuse"}));
    EXPECT_EQ(stored(), saved);
}

}  // namespace
}  // namespace hl::test
