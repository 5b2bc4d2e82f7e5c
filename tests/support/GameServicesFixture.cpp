/*
 * Runs game tests on local services and a SQLite store opened in a temporary folder. SetUp opens
 * the store, makes it the current one, then starts the services and attaches them to the scene.
 * Once the game scene is loaded, the scene's reloads go through a snapshot of the same document.
 * The event readers parse the services' log file afresh on each call, so they see what has been
 * written up to then.
 */
#include "support/GameServicesFixture.h"

#include <fstream>

#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/EventsLog.h"
#include "platform/store/SaveStore.h"

namespace hl::test {

void GameServicesFixture::SetUp() {
    SceneFixture::SetUp();
    RegisterGameTypes(TypeRegistry::Get());
    std::string notice, error;
    store = SqliteStore::Open(dir.Path().string(), notice, error);
    ASSERT_TRUE(store) << error;
    SaveStore::Use(store.get());
    ServiceOptions o;
    o.saveDir = dir.Path().string();
    o.servicesFile = SourcePath("data/services.json");
    o.audioFolder = SourcePath("data/audio");
    host = StartServices(o, error);
    ASSERT_TRUE(host) << error;
    host->Attach(scene);
    GameManager::LevelPlayTimer = 0;
    RemoteConfigManager::RwWatched = false;
}

void GameServicesFixture::TearDown() {
    // The scene is cleared first, while the services and the store still exist for whatever its
    // objects do on the way out. The store is withdrawn as the current one before it is freed, so
    // no pointer to a dead store stays behind.
    SceneFixture::TearDown();
    host.reset();
    SaveStore::Use(nullptr);
    store.reset();
    GameManager::LevelPlayTimer = 0;
    RemoteConfigManager::RwWatched = false;
}

void GameServicesFixture::LoadGameSceneWithReloads() {
    DataErrors errors;
    gameDoc = SceneDocument::Read(SourcePath("data/scenes/game.json"), errors);
    ASSERT_TRUE(gameDoc) << Describe(errors);
    ASSERT_TRUE(LoadTemplates(gameDoc->TemplateFiles()));
    gameSnapshot = std::make_unique<SceneSnapshot>(*gameDoc, templates);
    scene.SetReloader([this](Scene& s) {
        ++reloads;
        DataErrors e;
        EXPECT_TRUE(gameSnapshot->Load(s, e)) << Describe(e);
    });
    // Called directly and not through the reloader, so this first load is not counted in
    // `reloads`.
    ASSERT_TRUE(gameSnapshot->Load(scene, errors)) << Describe(errors);
}

std::vector<Json> GameServicesFixture::Events(const std::string& service,
                                              const std::string& kind) const {
    std::vector<Json> out;
    std::ifstream in(host->events().path());
    std::string line;
    while (std::getline(in, line)) {
        Json j;
        std::string error;
        if (!ParseJson(line, j, error)) {
            // A line that does not parse fails the test, but reading goes on and the later events
            // are still returned.
            ADD_FAILURE() << "events log line is not JSON: " << line;
            continue;
        }
        if (j.value("service", "") != service) continue;
        if (!kind.empty() && j.value("kind", "") != kind) continue;
        out.push_back(std::move(j));
    }
    return out;
}

std::vector<std::string> GameServicesFixture::AdSteps() const {
    std::vector<std::string> out;
    for (const Json& j : Events("ads"))
        out.push_back(j.value("kind", "") + "/" + j.value("name", ""));
    return out;
}

}  // namespace hl::test
