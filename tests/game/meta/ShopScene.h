#pragma once
// The main panel's upgrade buttons and the shop panel as the game lays them out, with the game
// manager, the gold display and a small crowd, on the local services (events log, ads) and a
// real save file in a temporary folder.
#include <string>
#include <string_view>
#include <vector>

#include "game/crowd/CharacterParent.h"
#include "game/meta/ShopController.h"
#include "game/meta/ShopItem.h"
#include "game/meta/UpgradeController.h"
#include "support/GameServicesFixture.h"

namespace hl::test {

class ShopScene : public GameServicesFixture {
  protected:
    // Loads the game scene and runs its first frames. remote: extra remote values as JSON
    // members ("randomUnlockCost": 300); km: extra members of the ads manager, each ending
    // with a comma.
    void LoadGame(const std::string& remote = "", const std::string& km = "");
    // The shipped game scene (data/scenes/game.json) instead, with its own templates.
    void LoadGameScene() { LoadShippedScene(3); }
    void Reload();

    UpgradeController& upgrades() { return *UpgradeController::Instance; }
    ShopController& shop() { return *ShopController::instance; }
    CharacterParent& crowd() { return *CharacterParent::instance; }

    GameObject& Get(std::string_view path);
    bool Active(std::string_view path);
    std::string TextAt(std::string_view path);
    // The upgrade button i's objects, by their name below it ("PriceFace").
    std::string UpgradePath(int i, std::string_view below = "") const;
    ShopItem& WeaponCell(int i);
    ShopItem& CharacterCell(int i);

    // Custom analytics events of that name.
    std::vector<Json> Custom(const std::string& name) const;

  private:
    std::string remote_, km_;
    bool templatesLoaded_ = false;
};

}  // namespace hl::test
