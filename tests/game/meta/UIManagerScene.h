#pragma once
// The user-interface manager with every panel, button and text it drives, the game manager on
// a one-level template, the remote values, the ads manager, a shop of five weapon cells, the
// upgrade buttons' level labels and a main camera with its shop glide; on the local services
// (events log, ads) and a real save file in a temporary folder.
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/UIManager.h"
#include "support/GameServicesFixture.h"

namespace hl::test {

class UIManagerScene : public GameServicesFixture {
  protected:
    void SetUp() override;

    // Loads the scene and runs its first frames. remote: extra remote values as JSON members
    // ("progressionRate": 3); km: extra members of the ads manager, likewise.
    void LoadGame(const std::string& remote = "", const std::string& km = "");

    // The game's own scene, data/scenes/game.json, with its templates; testMode switches the
    // ads manager's test mode on as the command line's --set would.
    void LoadGameScene(bool testMode = false) {
        if (testMode)
            LoadShippedScene(3, "\"testMode\": false", "\"testMode\": true");
        else
            LoadShippedScene(3);
    }

    // A first run already played: the defaults written, level `counter` next.
    void StoreProgress(int counter, int gold);

    UIManager& ui() { return *UIManager::Instance; }

    // The object at path; a test failure when there is none.
    GameObject* Get(std::string_view path);
    bool Active(std::string_view path);
    std::string TextAt(std::string_view path);
    float ScaleAt(std::string_view path);
    // Wins (true) or loses the level and runs the given seconds of frames after it.
    void EndLevel(bool won, float seconds);
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    // Whether the game asked for a scene reload since the load.
    bool reloaded = false;

    // Analytics events of the log so far of the given kind ("custom", "transaction").
    std::vector<Json> Analytics(const std::string& kind) const { return Events("analytics", kind); }

  private:
    bool templatesLoaded_ = false;
};

}  // namespace hl::test
