/*
 * Runs the real game without a window for benchmarks: Open loads texts, scene files, a fresh save
 * store and the services, then builds the scene. After that the caller starts a level, steps
 * frames, grows the crowd and reloads for the next level. StartLevel and FinishLevel step the
 * scene until the game reaches the wanted state, and give up after kReadyFrames. They learn of a
 * reload from two fields of Impl that the scene's reloader sets.
 */
#include "GameSession.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/GameTypes.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneSnapshot.h"
#include "platform/data/StringTable.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/services/ServiceHost.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteStore.h"

namespace hl {

namespace {

namespace fs = std::filesystem;

constexpr int kReadyFrames = 3600;  // a minute of game time

// Starts from this source's path as it was compiled, so the source tree must still be there when
// the program runs.
std::string DataPath(const std::string& path) {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../data/" + path;
}

std::string Describe(const DataErrors& errors) {
    std::string s;
    for (const DataError& e : errors) s += e.ToString() + "\n";
    return s;
}

}  // namespace

struct GameSession::Impl {
    fs::path folder;
    std::unique_ptr<StringTable> strings;  // in the table's first language
    std::unique_ptr<ScopedStringTable> installStrings;
    std::unique_ptr<SceneDocument> doc;
    TemplateLibrary templates;
    std::unique_ptr<SceneSnapshot> snapshot;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<ScopedSaveStore> install;
    std::unique_ptr<ServiceHost> services;
    std::unique_ptr<Scene> scene;
    bool reloaded = false;
    uint64_t loadedAt = 0;  // the scene's frame of the last load

    // Takes things down in the reverse of their use: the scene is cleared while services, store
    // and texts are still installed, and each scoped install goes before the object it was given.
    // The folder is deleted last, after the store is closed, and the error code keeps a failed
    // delete from throwing out of the destructor.
    ~Impl() {
        if (scene) {
            scene->Clear();
            if (Scene::Current() == scene.get()) Scene::SetCurrent(nullptr);
            scene.reset();
        }
        services.reset();
        install.reset();
        store.reset();
        installStrings.reset();
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

GameSession::GameSession() : impl_(std::make_unique<Impl>()) {}
GameSession::~GameSession() = default;

// On failure returns false with the reason in error; whatever was already made stays in Impl and
// is taken down by its destructor.
bool GameSession::Open(int level, uint64_t seed, std::string& error) {
    Impl& m = *impl_;
    TypeRegistry& registry = TypeRegistry::Get();
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);

    DataErrors errors;
    m.strings = StringTable::Read(DataPath("strings.json"), errors);
    m.installStrings = std::make_unique<ScopedStringTable>(m.strings.get());
    m.doc = SceneDocument::Read(DataPath("scenes/game.json"), errors);
    if (m.doc) m.templates.Load(m.doc->TemplateFiles(), errors);
    // A single data error is enough to fail, even when the document itself was read.
    if (!m.doc || !errors.empty()) {
        error = "the game scene did not load:\n" + Describe(errors);
        return false;
    }
    std::string pattern = (fs::temp_directory_path() / "hordeline-bench-XXXXXX").string();
    // mkdtemp writes the final name into the string. The folder is remembered only once it exists,
    // so the destructor never deletes one that this session did not make.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
        return false;
    }
    m.folder = pattern;
    std::string notice;
    m.store = SqliteStore::Open(m.folder.string(), notice, error);
    if (!m.store) return false;
    // Must be installed before the level is written below. Level 1 saves a counter of 0.
    m.install = std::make_unique<ScopedSaveStore>(m.store.get());
    // A player who has won the levels before this one.
    SaveStore::SetInt(SaveKeys::LevelCounter, level - 1);

    ServiceOptions options;
    options.saveDir = m.folder.string();
    options.servicesFile = DataPath("services.json");
    options.audioFolder = DataPath("audio");
    m.services = StartServices(options, error);
    if (!m.services) return false;

    // Seed and clock are set before the scene loads, so objects that draw random numbers while
    // waking draw the same ones for the same seed.
    Random::InitState(seed);
    Time::Reset();
    m.scene = std::make_unique<Scene>();
    Scene::SetCurrent(m.scene.get());
    m.services->Attach(*m.scene);
    m.snapshot = std::make_unique<SceneSnapshot>(*m.doc, m.templates);
    if (!m.snapshot->Load(*m.scene, errors)) {
        error = "the game scene did not load:\n" + Describe(errors);
        return false;
    }
    // The captured Impl owns the scene, so the reference holds for as long as the scene can call
    // this.
    m.scene->SetReloader([&m](Scene& s) {
        DataErrors reloadErrors;
        m.snapshot->Load(s, reloadErrors);
        m.reloaded = true;
        m.loadedAt = s.frame();
    });
    return true;
}

// Like the other calls that use the scene, needs an Open that returned true; before that the
// pointer is null.
Scene& GameSession::scene() {
    return *impl_->scene;
}

void GameSession::Frame() {
    impl_->scene->Step(kFrameTime);
}

size_t GameSession::objectCount() const {
    return impl_->scene->objectCount();
}

// The caller may pass its own frame function, for example to time each one; it must step the scene
// itself, or the wait runs out and returns false.
bool GameSession::StartLevel(const std::function<void()>& frame) {
    const std::function<void()> step = frame ? frame : [this] { Frame(); };
    for (int i = 0; i < kReadyFrames; ++i) {
        GameManager* gm = GameManager::Instance;
        // The game's objects must exist and more than two frames have passed since the load: after
        // a first load at frame 0, the level starts at frame 3 at the earliest.
        if (gm && LevelController::instance.get() && CharacterParent::instance.get() &&
            impl_->scene->frame() > impl_->loadedAt + 2) {
            gm->StartGame();
            step();
            return true;
        }
        step();
    }
    return false;
}

void GameSession::GrowCrowd(int count) {
    if (CharacterParent* crowd = CharacterParent::instance.get()) {
        // Past the game's own cap: the benchmarks measure what a crowd of this size costs.
        crowd->crowdLimit = std::max(crowd->crowdLimit, count);
        // Spawns only the difference, 280 for a crowd of 20 that should be 300, and never removes
        // members.
        if (crowd->characterCount < count)
            crowd->CharacterSpawn(count - crowd->characterCount, false);
    }
}

void GameSession::EndLevel() {
    if (LevelController* level = LevelController::instance.get()) level->LevelSuccess();
}

bool GameSession::FinishLevel(const std::function<void()>& frame) {
    const std::function<void()> step = frame ? frame : [this] { Frame(); };
    impl_->reloaded = false;
    impl_->scene->RequestReload();
    // The request is carried out during a later step, so frames go on until the reloader sets the
    // flag.
    for (int i = 0; i < kReadyFrames && !impl_->reloaded; ++i) step();
    return impl_->reloaded;
}

int GameSession::members() const {
    const CharacterParent* crowd = CharacterParent::instance.get();
    return crowd ? crowd->characterCount : 0;
}

// Counts active enemies that are not dying. It walks the whole scene, as bullets() does, so both
// belong outside a timed frame.
int GameSession::zombies() const {
    int n = 0;
    impl_->scene->ForEachObject([&](GameObject& go) {
        if (go.activeInHierarchy())
            if (const Enemy* e = go.GetComponent<Enemy>(); e && !e->isDie) ++n;
    });
    return n;
}

int GameSession::bullets() const {
    int n = 0;
    impl_->scene->ForEachObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.CompareTag("Bullet")) ++n;
    });
    return n;
}

}  // namespace hl
