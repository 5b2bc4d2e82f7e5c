// The game's screens hold, in each of its languages, on a tall phone, a phone, a tablet and a
// landscape desktop window, and on two odd windows: on each panel, and with the save notice
// over it, every button and text is wholly on screen, none lies over another (a label inside
// its own button aside), nothing of the panel reaches into the banner strip, and the 3D view
// still shows through a good part of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScreen.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/SaveKeys.h"
#include "game/meta/PauseMenu.h"
#include "game/meta/ShopController.h"
#include "game/meta/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/StringTable.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

// [share of the screen] that must show the world, not covered by opaque panels.
constexpr float kWorldShown = 0.25f;
// Opaque enough to hide the world.
constexpr float kOpaque = 0.9f;

bool IsBelow(const GameObject& child, const GameObject& ancestor) {
    for (const Transform* t = child.transform().parent(); t; t = t->parent())
        if (t->gameObject() == &ancestor) return true;
    return false;
}

std::string Describe(const ScreenItem& item) {
    char rect[80];
    std::snprintf(rect, sizeof rect, " (%.0f,%.0f %.0fx%.0f)", item.rect.min.x, item.rect.min.y,
                  item.rect.size.x, item.rect.size.y);
    return item.object->Path() + rect;
}

// A button with something to do: one without (a panel's background that only stops taps going
// through) is a backdrop, not a button.
bool IsButton(const ScreenItem& item) {
    const Button* b = item.object->GetComponent<Button>();
    return item.kind == ScreenItem::Kind::Button && b && !b->onClick.calls.empty();
}

// A seen image over nearly the whole screen, dimming what lies under it.
bool IsBackdrop(const ScreenItem& item, Vector2 screen) {
    return item.kind != ScreenItem::Kind::Text && item.alpha > 0.05f &&
           item.rect.size.x * item.rect.size.y >= 0.9f * screen.x * screen.y;
}

// The share of the screen no opaque image covers, sampled on a grid.
float WorldShown(const ScreenNow& s) {
    constexpr int kSteps = 48;
    int free = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const Vector2 p((i + 0.5f) / kSteps * s.size.x, (j + 0.5f) / kSteps * s.size.y);
            bool covered = false;
            for (const ScreenItem& item : s.items)
                covered = covered || (item.kind != ScreenItem::Kind::Text &&
                                      item.alpha >= kOpaque && item.rect.Contains(p));
            free += !covered;
        }
    return static_cast<float>(free) / (kSteps * kSteps);
}

// In each of the game's languages: the English texts run longer.
class PanelLayout : public LevelScreen, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        LevelScreen::SetUp();
        StringTable::Install(&ShippedStrings(GetParam()));
    }

    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60)); }
    // Runs frames until the element at `path` is shown and grown in, and half a second more.
    void RunUntilShown(const std::string& path) {
        const GameObject* go = Get(path);
        for (int i = 0; go && i < 60 * 10; ++i) {
            if (go->activeInHierarchy() && go->transform().localScale().x >= 0.99f) break;
            Step();
        }
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " did not show";
        RunSeconds(0.5f);
    }

    // Every problem of the layout on the screen now, at every shape, under the name `state`;
    // then again with the notice that progress cannot be saved, which may show over any panel.
    void ExpectHolds(const std::string& state) {
        ExpectLayoutHolds(state);
        GameObject* notice = Get("Canvas/SaveNotice/Notice");
        ASSERT_NE(notice, nullptr);
        notice->SetActive(true);
        notice->transform().children()[0]->gameObject()->GetComponent<Text>()->text =
            Localize("notice.unsaved");
        ExpectLayoutHolds(state + " with the save notice");
        notice->SetActive(false);
    }

    GameObject* Get(const std::string& path) {
        GameObject* go = scene.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    void ExpectLayoutHolds(const std::string& state) {
        std::vector<ScreenShape> shapes(std::begin(kScreenShapes), std::end(kScreenShapes));
        shapes.insert(shapes.end(), std::begin(kOddWindows), std::end(kOddWindows));
        for (const ScreenShape& shape : shapes) {
            const ScreenNow s = Screen(shape.size);
            const std::string at = state + " at " + shape.name + ": ";
            const ScreenRect whole{{0, 0}, s.size};
            // Buttons and texts on top: a panel with a backdrop dims whatever lies under it.
            std::vector<const ScreenItem*> parts;
            for (const ScreenItem& item : s.items) {
                if (IsBackdrop(item, s.size)) parts.clear();
                if (item.kind == ScreenItem::Kind::Text || IsButton(item)) parts.push_back(&item);
            }
            ASSERT_FALSE(parts.empty()) << at << "nothing shown";
            for (const ScreenItem* p : parts)
                EXPECT_TRUE(p->rect.Inside(whole)) << at << Describe(*p) << " is cut off";
            for (size_t i = 0; i < parts.size(); ++i)
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    const ScreenItem& a = *parts[i];
                    const ScreenItem& b = *parts[j];
                    if (a.object == b.object || IsBelow(*a.object, *b.object) ||
                        IsBelow(*b.object, *a.object))
                        continue;
                    EXPECT_FALSE(a.rect.Overlaps(b.rect))
                        << at << Describe(a) << " and " << Describe(b) << " overlap";
                }
            for (const ScreenRect& r : LabelKeepClear(s.items, s.size, nullptr))
                EXPECT_FALSE(r.Overlaps(s.banner))
                    << at << "something at (" << r.min.x << "," << r.min.y << " " << r.size.x << "x"
                    << r.size.y << ") reaches into the banner strip";
            for (const PlacedLabel& l : s.labels)
                if (l.onTop) {
                    EXPECT_TRUE(l.rect.Inside(whole)) << at << "the crowd count is cut off";
                }
            EXPECT_GE(WorldShown(s), kWorldShown) << at << "the 3D view is mostly covered";
        }
    }

    // A player at level `level` with gold to spend, on the main panel.
    void Open(int level) {
        LoadLevel(level);
        SaveStore::SetInt(SaveKeys::GoldCounter, 500);
        UIManager::Instance->UpdateGoldText(false, 0);
        RunSeconds(1);
    }
};

TEST_P(PanelLayout, TheFirstLevelsMainPanelAndPlayHoldOnEveryScreen) {
    LoadLevel(1);
    RunSeconds(1);
    ASSERT_TRUE(Get("Canvas/DragHint/Hint")->activeInHierarchy()) << "a fresh save shows the hint";
    ExpectHolds("the first level's main panel");
    GameManager::Instance->StartGame();
    RunSeconds(1);
    ExpectHolds("the first level's play");
}

TEST_P(PanelLayout, TheMainPanelTheShopTheSettingsAndPlayHoldOnEveryScreen) {
    Open(3);
    ExpectHolds("the main panel");
    UIManager& ui = *UIManager::Instance;
    ui.PanelShopOpen();
    RunSeconds(1);
    ExpectHolds("the shop's weapons");
    ShopController::instance->SelectTopPanel(1);
    RunSeconds(1);
    ExpectHolds("the shop's characters");
    ui.BackFromShop();
    RunSeconds(1);
    ui.SettingsHandler(true);
    RunSeconds(1);
    ExpectHolds("the settings");
    ui.SettingsHandler(false);
    RunSeconds(1);
    GameManager::Instance->StartGame();
    RunSeconds(1);
    ExpectHolds("play");
    PauseMenu::Instance->Pause();
    RunSeconds(1);
    ASSERT_TRUE(Get("Canvas/PanelPause")->activeInHierarchy());
    ExpectHolds("the pause");
}

TEST_P(PanelLayout, TheCreativeBuildsCameraPanelHoldsOnEveryScreen) {
    LoadLevel(3, "\"isCreativeBuild\": false", "\"isCreativeBuild\": true");
    RunSeconds(1);
    GameObject* open = Get("Canvas/PanelCreative/ButtonCreative");
    ASSERT_TRUE(open && open->activeInHierarchy());
    open->GetComponent<Button>()->Press();
    RunSeconds(1);
    ASSERT_TRUE(Get("Canvas/PanelCreative/CameraTuning")->activeInHierarchy());
    ExpectHolds("the creative build's camera panel");
}

TEST_P(PanelLayout, TheClaimAndTheSpecialOfferAfterAWinHoldOnEveryScreen) {
    // Level 5 ends a run of five: a win there brings the special offer.
    Open(5);
    GameManager::Instance->StartGame();
    RunSeconds(1);
    LevelController::instance->LevelSuccess();
    RunUntilShown("Canvas/PanelDynamicClaim/ButtonLevelEarnGet");
    ExpectHolds("the claim after a win");
    RunSeconds(2);
    ExpectHolds("the special offer");
    UIManager& ui = *UIManager::Instance;
    ui.buttonSpecialOffer->SetActive(false);
    ui.buttonSpecialNoThanks->SetActive(false);
    ui.buttonSpecialOk->SetActive(true);
    ExpectHolds("the special offer taken");
}

TEST_P(PanelLayout, TheClaimAfterALossHoldsOnEveryScreen) {
    Open(2);
    GameManager::Instance->StartGame();
    RunSeconds(1);
    LevelController::instance->LevelFail();
    RunUntilShown("Canvas/PanelDynamicClaim/ButtonLevelEarnGet");
    ExpectHolds("the claim after a loss");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, PanelLayout, ::testing::Values("zh", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace hl::test
