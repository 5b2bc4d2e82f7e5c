/*
 * Plays a shipped level frame by frame and lays out what a screen of a given size would show of
 * it. LoadLevel writes the save and loads the scene, PlayLevel starts and steers it, and Screen
 * can be called at a frame, also from PlayLevel's callback, to take a ScreenNow. Its items point
 * at live scene objects, so a ScreenNow must be used before they go away.
 */
#include "LevelScreen.h"

#include <memory>

#include "AutoplaySteering.h"
#include "game/crowd/CharacterParent.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/FontSet.h"
#include "platform/store/SaveStore.h"

namespace hl::test {

const ScreenItem* ScreenNow::Item(const std::string& path, ScreenItem::Kind kind) const {
    for (const ScreenItem& item : items)
        if (item.kind == kind && item.object->Path() == path) return &item;
    return nullptr;
}

ScreenRect ScreenNow::Around(const std::string& path) const {
    // The box starts inside out, so the first match sets both corners; if lo.x is still above hi.x
    // at the end, nothing matched.
    Vector2 lo(1e30f), hi(-1e30f);
    for (const ScreenItem& item : items) {
        const std::string p = item.object->Path();
        // The added slash keeps "Canvas/Panel" from also taking in "Canvas/PanelMain".
        if (p != path && p.rfind(path + "/", 0) != 0) continue;
        lo = glm::min(lo, item.rect.min);
        hi = glm::max(hi, item.rect.max());
    }
    return lo.x > hi.x ? ScreenRect{} : ScreenRect{lo, hi - lo};
}

bool ScreenNow::Project(const Vector3& world, Vector2& at) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
    // Written as a negation so that a NaN is refused too; `at` is then left untouched.
    if (!(clip.w > 1e-4f)) return false;
    // Maps -1..1 to 0..size: an x of 0 on a 1080 wide screen lands at 540.
    at = (Vector2(clip) / clip.w * 0.5f + 0.5f) * size;
    return true;
}

void LevelScreen::SetUp() {
    GameServicesFixture::SetUp();
    ASSERT_FALSE(Fonts().empty()) << "the game's fonts are not installed";
}

const FontSet& LevelScreen::Fonts() {
    // Loaded once per process and shared by its tests.
    static const std::unique_ptr<FontSet> fonts = [] {
        auto f = std::make_unique<FontSet>();
        std::string error;
        if (!f->LoadDefault(error)) ADD_FAILURE() << error;
        return f;
    }();
    return *fonts;
}

void LevelScreen::LoadLevel(int level, const std::string& from, const std::string& to) {
    SaveStore::SetInt(SaveKeys::LevelCounter, level - 1);
    SaveStore::SetInt(SaveKeys::GoldCounter, 0);
    SaveStore::SetInt(SaveKeys::Upgrade0Level, 1);
    SaveStore::SetInt(SaveKeys::Upgrade1Level, 1);
    SaveStore::SetInt(SaveKeys::Upgrade2Level, 1);
    SaveStore::SetInt(SaveKeys::Sound, 0);
    SaveStore::SetInt(SaveKeys::Vibration, 0);
    SaveStore::SetString(SaveKeys::WeaponItem(0), SaveKeys::StatusSelected);
    SaveStore::SetString(SaveKeys::WeaponItem(1), SaveKeys::StatusObtained);
    SaveStore::SetString(SaveKeys::WeaponItem(2), SaveKeys::StatusObtained);
    SaveStore::SetString(SaveKeys::CharacterItem(0), SaveKeys::StatusSelected);
    // Seeded by the level, so each load of a level starts from the same random state.
    Random::InitState(static_cast<uint64_t>(level));
    LoadShippedScene(3, from, to);
}

bool LevelScreen::PlayLevel(const std::function<void()>& onFrame, double limit) {
    for (int i = 0; i < 600 && !LevelController::instance; ++i) Step();
    const ObjectRef<LevelController> level = LevelController::instance;
    if (!level || !GameManager::Instance) {
        ADD_FAILURE() << "no level to play";
        return false;
    }
    GameManager::Instance->StartGame();
    AutoplaySteering steering;
    const double end = Time::timeD + limit;
    while (Time::timeD < end) {
        Step();
        onFrame();
        // The reference is checked again after each frame, as the level may be gone by then; that
        // counts as ended.
        if (!level || level->isSuccess || level->isFail) return true;
        if (CharacterParent* crowd = CharacterParent::instance) steering.Steer(scene, *crowd);
    }
    return false;
}

ScreenNow LevelScreen::Screen(Vector2 size) const {
    ScreenNow s;
    s.size = size;
    s.items = LayOutCanvases(scene, size, Fonts());
    s.banner = BannerStrip(size);
    if (const Camera* camera = Camera::main()) {
        s.viewProjection = camera->ViewProjection(size);
        // The strip is always reported in `banner`, but labels avoid it only while it shows.
        // Without a camera there are no labels and the matrix stays the identity.
        const bool bannerShown = host->ads().bannerVisible();
        s.labels =
            PlaceWorldLabels(scene, s.viewProjection, size, Fonts(),
                             LabelKeepClear(s.items, size, bannerShown ? &s.banner : nullptr));
    }
    return s;
}

}  // namespace hl::test
