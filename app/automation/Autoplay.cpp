#include "Autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "AutoplaySteering.h"
#include "LevelTally.h"
#include "UiSteps.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/StoredValues.h"
#include "game/meta/PauseMenu.h"
#include "game/meta/ShopController.h"
#include "game/meta/UIManager.h"
#include "game/meta/UpgradeController.h"
#include "game/props/TrapTally.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

namespace hl {

namespace {

constexpr const char* kStartButton = "Canvas/PanelMain/ButtonStart";
constexpr const char* kCollectButton = "Canvas/PanelDynamicClaim/ButtonLevelEarnGet";
constexpr const char* kUpgradeButton = "Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade";
constexpr double kWaitLimit = 60;  // [s] of game time for a button or a reload to come

bool IsShown(const Scene& scene, const char* path) {
    const GameObject* go = scene.Find(path);
    return go && go->activeInHierarchy();
}

// Shown, usable and grown in to its full size: a button still scaling in is too small to hit.
bool IsReady(const Scene& scene, const char* path) {
    const GameObject* go = scene.Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    const Button* button = go->GetComponent<Button>();
    return button && button->interactable && go->transform().localScale().x >= 0.99f;
}

// Frames until the game is no longer paused: a player presses nothing behind the pause panel.
void WhilePaused(Scene& scene, const std::function<void()>& stepFrame) {
    while (PauseMenu::IsPaused() && !scene.quitRequested()) stepFrame();
}

// Presses a button as a player would; calls `fallback` when the press cannot reach it.
void Press(Scene& scene, const char* path, const std::function<void()>& stepFrame,
           const std::function<void()>& fallback, std::ostream& err) {
    WhilePaused(scene, stepFrame);
    if (scene.quitRequested()) return;
    std::string error;
    const FrameRunner frame = [&] {
        stepFrame();
        return true;
    };
    if (!RunPressStep(scene, Json{{"object", path}}, frame, error)) {
        err << "autoplay: " << error << "; calling its action instead\n";
        fallback();
        stepFrame();
    }
}

// Runs frames until `done` or until `limit` seconds of game time or the scene's quit. Time that
// stands still for 36000 frames gives up too, unless the game is paused.
bool RunUntil(Scene& scene, const std::function<void()>& stepFrame,
              const std::function<bool()>& done, double limit) {
    const double start = Time::timeD;
    int64_t frozen = 0;
    while (!done()) {
        if (scene.quitRequested() || Time::timeD - start >= limit || frozen > 36000) return false;
        const double before = Time::timeD;
        stepFrame();
        frozen = Time::timeD == before && !PauseMenu::IsPaused() ? frozen + 1 : 0;
    }
    return true;
}

// Counts each zombie once per death (a pooled one may die again after its revival). Some are
// hidden in the frame they die (a level's end, a trap), so the pooled ones are looked at too:
// through the scene's list of zombies, not a walk over every object.
struct KillCounter {
    std::vector<const Enemy*> dead;  // sorted
    int kills = 0;

    void Update(Scene& scene) {
        scene.ForEachOfType<Enemy>([&](const Enemy& e) {
            const auto at = std::lower_bound(dead.begin(), dead.end(), &e);
            const bool known = at != dead.end() && *at == &e;
            if (e.isDie) {
                if (!known) {
                    dead.insert(at, &e);
                    ++kills;
                }
            } else if (known) {
                dead.erase(at);
            }
        });
    }
};

// Spends the gold as a thrifty player would: the cheapest upgrade it can pay for, again and
// again, on the main panel before the level starts. Never for a video.
void BuyUpgrades(Scene& scene, const std::function<void()>& stepFrame, AutoplayTally& tally,
                 std::ostream& err) {
    for (int guard = 0; guard < 3 * UpgradeController::kPriceCount; ++guard) {
        UpgradeController* upgrades = UpgradeController::Instance.get();
        if (!upgrades) return;
        const int gold = StoredValues::Gold();
        int best = -1, bestPrice = 0;
        for (int i = 0; i < UpgradeController::kUpgradeCount; ++i) {
            const int price = upgrades->NextPrice(i);
            if (price >= 0 && price <= gold && (best < 0 || price < bestPrice)) {
                best = i;
                bestPrice = price;
            }
        }
        const std::string path = std::string(kUpgradeButton) + std::to_string(best);
        if (best < 0 || !IsShown(scene, path.c_str())) return;
        Press(
            scene, path.c_str(), stepFrame,
            [best] {
                if (UpgradeController* u = UpgradeController::Instance.get())
                    u->UpgradeButton(best);
            },
            err);
        const int after = StoredValues::Gold();
        if (after >= gold) return;  // not bought after all: leave it be
        tally.goldSpent += static_cast<long long>(gold) - after;
        ++tally.upgradesBought[static_cast<size_t>(best)];
    }
}

}  // namespace

bool CanAutoplay(const Scene& scene) {
    return scene.FindObjectOfType<GameManager>(true) != nullptr;
}

namespace {

bool InPlay() {
    const GameManager* gm = GameManager::Instance;
    return gm && gm->isPlaying;
}

bool Ended(const ObjectRef<LevelController>& level) {
    return level.get() && (level->isSuccess || level->isFail);
}

// The main panel is what the driver starts from: out of the shop and the settings, as the
// player would step out of them.
void BackToMainPanel() {
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    const ShopController* shop = ShopController::instance;
    if (ui->panelShop && ui->panelShop->activeInHierarchy() &&
        !(shop && shop->isRandomSystemActive))
        ui->BackFromShop();
    if (ui->panelSettings && ui->panelSettings->activeInHierarchy()) ui->SettingsHandler(false);
}

}  // namespace

void PlayLevels(Scene& scene, int levels, const std::function<void()>& stepFrame, std::ostream& out,
                std::ostream& err, const AutoplayOptions& options, AutoplayTally& tally) {
    // Kept across reloads; the scene clears it with each level.
    if (options.levelTally) scene.System<TrapTally>();
    while (tally.played < levels && !scene.quitRequested()) {
        // The level is created on the scene's first frames; go on once it is ready to start,
        // in play or over.
        if (!RunUntil(
                scene, stepFrame,
                [&] {
                    if (PauseMenu::IsPaused()) return false;
                    if (options.takeOver) BackToMainPanel();
                    if (!LevelController::instance.get()) return false;
                    return InPlay() || Ended(LevelController::instance) ||
                           IsShown(scene, kStartButton);
                },
                kWaitLimit)) {
            err << "autoplay: the start button did not show\n";
            break;
        }
        const ObjectRef<LevelController> level = LevelController::instance;
        const int number = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 0;
        auto ended = [&] { return !level.get() || Ended(level); };
        const bool takenOver = InPlay() || Ended(level);
        if (!takenOver) {
            if (options.buyUpgrades) BuyUpgrades(scene, stepFrame, tally, err);
            if (options.takeOver) out << "autoplay: starting level " << number << std::endl;
            Press(
                scene, kStartButton, stepFrame,
                [] {
                    if (GameManager* gm = GameManager::Instance) gm->StartGame();
                },
                err);
        } else if (options.takeOver) {
            out << "autoplay: taking over level " << number
                << (ended() ? ", which has ended" : " in play") << std::endl;
        }

        // A level that ended before the driver came is not the driver's to report.
        const bool played = !ended();
        if (played) {
            const double start = Time::timeD;
            // Counted now: a truck shot down is gone by the end.
            const LevelTally placed = options.levelTally ? ReadLevelTally(scene) : LevelTally{};
            KillCounter killed;
            AutoplaySteering steering;
            RunUntil(
                scene, stepFrame,
                [&] {
                    killed.Update(scene);
                    if (ended()) return true;
                    if (CharacterParent* crowd = CharacterParent::instance)
                        steering.Steer(scene, *crowd);
                    return false;
                },
                kAutoplayLevelLimit);
            steering.Release(scene);
            // A window closed mid-level: the level neither ended nor ran out of time.
            if (scene.quitRequested() && !ended()) {
                err << "autoplay: level " << number << " left unfinished after "
                    << static_cast<int>(Time::timeD - start) << " s: the run was asked to quit\n";
                break;
            }
            const char* outcome = "timed out";
            if (level.get() && level->isSuccess) {
                outcome = "won";
                ++tally.won;
            } else if (level.get() && level->isFail) {
                outcome = "lost";
                ++tally.lost;
            }
            const int crowd =
                CharacterParent::instance ? CharacterParent::instance->characterCount : 0;
            char line[160];
            std::snprintf(line, sizeof line, "level %d: %s in %.1f s, crowd %d, zombies killed %d",
                          number, outcome, Time::timeD - start, crowd, killed.kills);
            out << line << std::endl;
            if (options.levelTally) {
                LevelTally figures = ReadLevelTally(scene);
                figures.pieces = placed.pieces;
                out << FormatTallyLine(number, figures) << std::endl;
            }
            ++tally.played;
        }
        const bool last = tally.played == levels && !options.takeOver;

        // The collect button reloads the scene into the next level; a timed-out level is
        // simply reloaded.
        auto reset = [] {
            if (UIManager* ui = UIManager::Instance) ui->ResetGame();
        };
        // After the last level too, so that its earnings are banked: the press stores the
        // gold at once, and the run stops before the reload.
        const int goldBefore = StoredValues::Gold();
        if (ended() &&
            RunUntil(
                scene, stepFrame, [&] { return IsReady(scene, kCollectButton); }, kWaitLimit)) {
            Press(scene, kCollectButton, stepFrame, last ? std::function<void()>([] {}) : reset,
                  err);
            if (options.takeOver)
                out << "autoplay: collected " << StoredValues::Gold() - goldBefore << " gold"
                    << std::endl;
        } else {
            // A player would be stuck on the claim panel: say so rather than pass it by.
            if (ended())
                err << "autoplay: the collect button did not show after level " << number << '\n';
            if (!last) reset();
        }
        if (last) continue;
        if (!RunUntil(
                scene, stepFrame, [&] { return !level.get(); }, kWaitLimit)) {
            if (!scene.quitRequested())
                err << "autoplay: the scene did not reload after level " << number << '\n';
            break;
        }
    }
}

int RunAutoplay(Scene& scene, int levels, const std::function<void()>& stepFrame, std::ostream& out,
                std::ostream& err, bool buyUpgrades, bool levelTally) {
    const int goldAtStart = StoredValues::Gold();
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = Time::timeD;
    AutoplayOptions options;
    options.buyUpgrades = buyUpgrades;
    options.levelTally = levelTally;
    AutoplayTally tally;
    PlayLevels(scene, levels, stepFrame, out, err, options, tally);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = Time::timeD - gameStart;
    char summary[160];
    std::snprintf(summary, sizeof summary, "headless: %d levels in %.1f s, %.0fx real time",
                  tally.played, wall, wall > 0 ? game / wall : 0.0);
    out << summary << '\n';
    const int goldAtEnd = StoredValues::Gold();
    const auto& bought = tally.upgradesBought;
    const int upgradesBought = bought[0] + bought[1] + bought[2];
    if (upgradesBought > 0 || goldAtEnd != goldAtStart) {
        char economy[200];
        std::snprintf(economy, sizeof economy,
                      "economy: %lld gold earned, %lld spent on %d upgrades (manpower %d, income "
                      "%d, boss %d), %d left",
                      static_cast<long long>(goldAtEnd) - goldAtStart + tally.goldSpent,
                      tally.goldSpent, upgradesBought, bought[0], bought[1], bought[2], goldAtEnd);
        out << economy << '\n';
    }
    return tally.played;
}

}  // namespace hl
