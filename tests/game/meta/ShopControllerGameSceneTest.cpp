// The upgrade buttons and the shop as the shipped game scene wires them, worked by touches.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ShopScene.h"
#include "game/combat/CharacterController.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace hl::test {
namespace {

class ShopControllerGameSceneTest : public ShopScene {
  protected:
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
    EXPECT_EQ(SaveStore::GetString("WeaponItem_0"), "Obtained");
    EXPECT_EQ(SaveStore::GetInt("SelectedWeaponItem", -1), 1);
    EXPECT_EQ(crowd().activeGunIndex, 1);
    EXPECT_TRUE(Active("Canvas/Shop/PanelShop"));

    Touch("Canvas/Shop/PanelShop/ButtonBack");
    EXPECT_FALSE(Active("Canvas/Shop/PanelShop"));
    EXPECT_TRUE(Active("Canvas/PanelMain"));
}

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

}  // namespace
}  // namespace hl::test
