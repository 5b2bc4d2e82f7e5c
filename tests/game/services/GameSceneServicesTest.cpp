// The services as the game ships them: the scene's sounds, analytics and creative controls, and
// the attribution tokens of data/services.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ServicesScene.h"
#include "game/flow/SaveKeys.h"
#include "game/services/SFXMenager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"

namespace hl::test {
namespace {

using GameSceneServicesTest = ServicesScene;

TEST_F(GameSceneServicesTest, NormalBuildHasItsSoundsFogAndAnalyticsAndHidesTheCreativePanel) {
    LoadGameScene(false);
    SFXMenager* sfx = SFXMenager::instance;
    ASSERT_NE(sfx, nullptr);
    ASSERT_TRUE(sfx->SFXSource);
    ASSERT_GE(sfx->SoundList.size(), 5u);
    // Looks up every listed clip, so a misspelt or missing sound fails here by name.
    for (const std::string& clip : sfx->SoundList)
        EXPECT_NE(Audio::clips()->Find(clip), nullptr) << "no data/audio/" << clip << ".wav";

    GameObject* fog = scene.Find("VerticalFog");
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->GetComponent<MeshRenderer>()->material().color, KestovaManager::kFogColor);
    ASSERT_TRUE(km().firebaseController);
    EXPECT_TRUE(km().firebaseController->activeSelf()) << "shown once the ads started";
    ASSERT_TRUE(km().buttonCreativePanel);
    // activeInHierarchy also takes the parents into account, so the panel counts as hidden when it
    // or an ancestor is switched off.
    EXPECT_FALSE(km().buttonCreativePanel->activeInHierarchy());
}

TEST_F(GameSceneServicesTest, CreativePanelButtonsSwitchTheGreenScreenAndResetTheCamera) {
    LoadGameScene(true);
    ASSERT_TRUE(km().buttonCreativePanel);
    EXPECT_TRUE(km().buttonCreativePanel->activeInHierarchy());
    // The panel's tools open from its button.
    GameObject* tuning = scene.Find("Canvas/PanelCreative/CameraTuning");
    ASSERT_NE(tuning, nullptr);
    EXPECT_FALSE(tuning->activeSelf());
    scene.Find("Canvas/PanelCreative/ButtonCreative")->GetComponent<Button>()->Press();
    EXPECT_TRUE(tuning->activeSelf());
    // The buttons show the current state, and pressing one switches to the other: the off button
    // is visible while the green screen is off, and pressing it turns the screen on.
    GameObject* on = km().buttonGreenScreenOn;
    GameObject* off = km().buttonGreenScreenOff;
    ASSERT_TRUE(on && off);
    EXPECT_FALSE(on->activeSelf());
    ASSERT_TRUE(off->activeSelf());

    off->GetComponent<Button>()->Press();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(scene.Find("VerticalFog")->GetComponent<MeshRenderer>()->material().color,
              KestovaManager::kGreenScreenColor);
    // The scenery is hidden by a zero scale, not by deactivation, so Find still returns it.
    EXPECT_EQ(scene.Find("Buildings")->transform().localScale(), Vector3(0, 0, 0));
    on->GetComponent<Button>()->Press();
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(scene.Find("Buildings")->transform().localScale(), Vector3(1, 1, 1));

    // Starts away from the default of 15, so the check below proves that the reset wrote the
    // value.
    SaveStore::SetFloat(SaveKeys::UpwardDistance, 4);
    int reloads = 0;
    // Replaces the real reload with a counter, which keeps the current scene and its objects in
    // place for the checks.
    scene.SetReloader([&](Scene&) { ++reloads; });
    GameObject* reset = scene.Find("Canvas/PanelCreative/CameraTuning/ButtonResetDefault");
    ASSERT_NE(reset, nullptr);
    reset->GetComponent<Button>()->Press();
    Step(1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat(SaveKeys::UpwardDistance), 15);
    EXPECT_EQ(reloads, 1);
}

TEST_F(GameSceneServicesTest, MilestoneStartsSendTheFiveShippedAttributionTokens) {
    std::vector<std::string> tokens;
    // Multiples of ten send a token; 11 and 51 come right after a milestone and must send none.
    for (int level : {10, 11, 20, 30, 40, 50, 51}) {
        // The counter is stored before the load so that the scene starts with this level.
        SaveStore::SetInt(SaveKeys::LevelCounter, level);
        if (level == 10)
            LoadGame();
        else
            Reload();
        GameManager::Instance->StartGame();
        const std::vector<Json> events = Events("attribution");
        // Events accumulate across reloads, so the expected total grows by one per milestone: 1 at
        // level 10, still 1 at 11, 2 at 20, and 5 at both 50 and 51.
        const size_t expected = level % 10 == 0 ? tokens.size() + 1 : tokens.size();
        ASSERT_EQ(events.size(), expected) << "start of activeLevel " << level;
        if (level % 10 == 0) tokens.push_back(events.back()["token"]);
    }
    // The set drops duplicates, so a size of 5 means that no two milestones share a token.
    std::set<std::string> distinct(tokens.begin(), tokens.end());
    EXPECT_EQ(distinct.size(), 5u);
    // A token must be exactly six characters, all lowercase letters or digits.
    for (const std::string& token : tokens)
        EXPECT_TRUE(
            token.size() == 6 &&
            std::all_of(token.begin(), token.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
            << token;
}

}  // namespace
}  // namespace hl::test
