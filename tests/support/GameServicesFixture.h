#pragma once
// A game test scene on the real local services (ads, analytics, haptics, sound and the events
// log of a run) and a real save file in a temporary folder, with the statics the game keeps
// across scene loads reset around each test.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneSnapshot.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServiceHost.h"
#include "platform/store/SqliteStore.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace hl::test {

class GameServicesFixture : public SceneFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Events of the events log so far with the given service and, if not empty, kind.
    std::vector<Json> Events(const std::string& service, const std::string& kind = "") const;
    // "kind/name" of every "ads" event so far ("rewarded/shown", "banner/loaded").
    std::vector<std::string> AdSteps() const;

    LocalAds& ads() { return host->ads(); }

    // The game's own scene (data/scenes/game.json) with its templates; a level's end reloads
    // it as the host does, counted in `reloads`.
    void LoadGameSceneWithReloads();

    TempDir dir;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<ServiceHost> host;
    std::unique_ptr<SceneDocument> gameDoc;
    std::unique_ptr<SceneSnapshot> gameSnapshot;
    int reloads = 0;
};

}  // namespace hl::test
