// The panels, gold display, settings and shop switching of the user-interface manager.
#include <gtest/gtest.h>

#include <string>

#include "UIManagerScene.h"
#include "game/meta/ShopController.h"
#include "platform/core/Scene.h"
#include "platform/store/SaveStore.h"

namespace hl::test {
namespace {

using UIManagerTest = UIManagerScene;

// StoreProgress leaves a save that has already been played, so the load starts from the main panel
// with the first-run defaults behind it.
TEST_F(UIManagerTest, StartSwitchesTheMainPanelForTheGamePanel) {
    StoreProgress(2, 0);
    LoadGame();
    EXPECT_TRUE(Active("Canvas/Main"));
    EXPECT_FALSE(Active("Canvas/Game"));
    ui().LevelStart();
    EXPECT_FALSE(Active("Canvas/Main"));
    EXPECT_TRUE(Active("Canvas/Game"));
}

// A change of 0 leaves the balance at 120 but still goes through the whole refresh. The upgrade
// level is changed only in the store, so the label can move from 1 to 4 only if UpdateGoldText
// makes the buttons read it again.
TEST_F(UIManagerTest, GoldOfZeroWritesTheBalanceBackAndRefreshesTheUpgradeButtons) {
    StoreProgress(2, 120);
    LoadGame();
    EXPECT_EQ(TextAt("Canvas/Gold"), "120");
    EXPECT_EQ(TextAt("Canvas/Main/Upgrades/L1"), "1");
    SaveStore::SetInt("upgrade1_level", 4);
    ui().UpdateGoldText(false, 0);
    // The fallback of -1 could not be mistaken for the expected balance if the key were absent.
    EXPECT_EQ(store->GetInt("GoldCounter", -1), 120);
    EXPECT_EQ(TextAt("Canvas/Gold"), "120");
    EXPECT_EQ(ScaleAt("Canvas/Gold"), 1.0f);  // no punch without animation
    Step();
    EXPECT_EQ(ScaleAt("Canvas/Gold"), 1.0f);
    EXPECT_EQ(TextAt("Canvas/Main/Upgrades/L1"), "4");
}

// The balance runs 200 - 150 = 50, then 50 + 10 = 60. Store and text change within the call; only
// the scale needs frames.
TEST_F(UIManagerTest, AnimatedGoldPunchesTheCounterAndEndsAtItsSize) {
    StoreProgress(2, 200);
    LoadGame();
    ui().UpdateGoldText(true, -150);
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 50);
    EXPECT_EQ(TextAt("Canvas/Gold"), "50");
    Step(3);
    EXPECT_NE(ScaleAt("Canvas/Gold"), 1.0f);
    // It starts while the first punch is still under way. If it took the current scale as its
    // resting size, the counter would not come back to exactly 1.
    ui().UpdateGoldText(true, 10);  // a second punch starts again from full size
    Step(20);
    EXPECT_FLOAT_EQ(ScaleAt("Canvas/Gold"), 1.0f);
    EXPECT_EQ(TextAt("Canvas/Gold"), "60");
}

// One pair of stored settings and the faces expected for it. Each setting has an on face and an
// off face, and exactly one of the two must show.
struct ToggleCase {
    const char* what;
    int sound;      // stored before the load; -1 absent
    int vibration;  // likewise
    bool soundOn;
    bool vibrationOn;
};

class Toggles : public UIManagerScene, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(Toggles, FacesFollowTheStoredSettings) {
    const ToggleCase& c = GetParam();
    StoreProgress(2, 0);
    // This must come after StoreProgress, which writes defaults, and before the load, which reads
    // them. Deleting the key gives the absent case, which a stored 0 would not.
    for (auto [key, value] : {std::pair{"Sound", c.sound}, std::pair{"Vibration", c.vibration}})
        if (value < 0)
            SaveStore::DeleteKey(key);
        else
            SaveStore::SetInt(key, value);
    LoadGame();
    ui().SettingsHandler(true);
    EXPECT_EQ(Active("Canvas/Settings/SoundOn"), c.soundOn);
    EXPECT_EQ(Active("Canvas/Settings/SoundOff"), !c.soundOn);
    EXPECT_EQ(Active("Canvas/Settings/VibrationOn"), c.vibrationOn);
    EXPECT_EQ(Active("Canvas/Settings/VibrationOff"), !c.vibrationOn);
}

// Only a stored 1 counts as on: the last case stores 2 for the sound and expects the off face.
INSTANTIATE_TEST_SUITE_P(Settings, Toggles,
                         ::testing::Values(ToggleCase{"both_on", 1, 1, true, true},
                                           ToggleCase{"sound_off", 0, 1, false, true},
                                           ToggleCase{"vibration_off", 1, 0, true, false},
                                           ToggleCase{"absent_counts_as_off", -1, -1, false, false},
                                           ToggleCase{"only_one_is_on", 2, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(UIManagerTest, SettingsAreStoredAndShownAgainAfterAReload) {
    StoreProgress(2, 0);
    LoadGame();
    ui().SettingsHandler(true);
    EXPECT_TRUE(Active("Canvas/Settings"));
    ui().SoundValue(false);
    ui().VibrationValue(false);
    EXPECT_FALSE(Active("Canvas/Settings/SoundOn"));
    EXPECT_TRUE(Active("Canvas/Settings/SoundOff"));
    // With -1 as the fallback, a written 0 can be told from a key that was never written.
    EXPECT_EQ(store->GetInt("Sound", -1), 0);
    EXPECT_EQ(store->GetInt("Vibration", -1), 0);
    ui().SettingsHandler(false);
    EXPECT_FALSE(Active("Canvas/Settings"));

    // Only the scene is dropped. The save stays, so the second load has nothing but the stored
    // zeros to set the faces from.
    scene.Clear();
    LoadGame();
    // The panel has not been opened since the reload, so each face's own switch is read, whatever
    // the state of its parents.
    EXPECT_TRUE(Get("Canvas/Settings/SoundOff")->activeSelf());
    EXPECT_FALSE(Get("Canvas/Settings/SoundOn")->activeSelf());
    ui().VibrationValue(true);
    EXPECT_EQ(store->GetInt("Vibration", -1), 1);
    EXPECT_TRUE(Get("Canvas/Settings/VibrationOn")->activeSelf());
    EXPECT_FALSE(Get("Canvas/Settings/VibrationOff")->activeSelf());
}

TEST_F(UIManagerTest, TheShopOpensWithTheCameraGlideAndStaysWhileTheRandomUnlockRuns) {
    StoreProgress(2, 0);
    LoadGame();
    Transform& camera = Get("Main Camera")->transform();
    ui().PanelShopOpen();
    EXPECT_FALSE(Active("Canvas/Main"));
    EXPECT_TRUE(Active("Canvas/Shop"));
    // 0.4 s is 24 frames, by which time the glide has ended exactly on the shop position.
    RunSeconds(0.4f);
    EXPECT_EQ(camera.position(), Vector3(7, 9, -9));

    // Setting the flag by hand stands for a random unlock in progress; BackFromShop must then
    // leave both the panels and the camera alone.
    ShopController::instance->isRandomSystemActive = true;
    ui().BackFromShop();
    EXPECT_TRUE(Active("Canvas/Shop"));
    EXPECT_FALSE(Active("Canvas/Main"));
    // Frames are run here so that a glide back, had one been started, would show in the position.
    RunSeconds(0.4f);
    EXPECT_EQ(camera.position(), Vector3(7, 9, -9));

    ShopController::instance->isRandomSystemActive = false;
    ui().BackFromShop();
    EXPECT_FALSE(Active("Canvas/Shop"));
    EXPECT_TRUE(Active("Canvas/Main"));
    RunSeconds(0.4f);
    // Back behind the crowd's carrier, at the origin: 15 up and 12 behind.
    EXPECT_NEAR(camera.position().y, 15, 1e-3f);
    EXPECT_NEAR(camera.position().z, -12, 1e-3f);
}

}  // namespace
}  // namespace hl::test
