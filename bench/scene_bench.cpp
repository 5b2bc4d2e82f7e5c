// Loading the game's scene as the game does: the first load (the scene and template files read
// and parsed, then the scene built, kept and copied into the scene, and woken) and the reload of
// every new level (the objects cleared and the kept ones copied again).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneSnapshot.h"
#include "platform/data/StringTable.h"
#include "platform/data/TemplateLibrary.h"

namespace {

using namespace hl;

std::string DataPath(const std::string& file) {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../data/" + file;
}

std::string ScenePath() {
    return DataPath("scenes/game.json");
}

void Prepare() {
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterGameTypes(TypeRegistry::Get());
    Time::Reset();
    Random::InitState(1);
    // The scene's files name their texts by key.
    static const std::unique_ptr<StringTable> texts = [] {
        DataErrors errors;
        return StringTable::Read(DataPath("strings.json"), errors);
    }();
    StringTable::Install(texts.get());
}

// The game's scene read, parsed and built into `scene` (made current); false, with the
// benchmark skipped, when it does not load.
struct LoadedGame {
    std::unique_ptr<SceneDocument> doc;
    TemplateLibrary templates;
    std::unique_ptr<SceneSnapshot> snapshot;
    Scene scene;

    bool Load(benchmark::State& state) {
        DataErrors errors;
        doc = SceneDocument::Read(ScenePath(), errors);
        if (doc) templates.Load(doc->TemplateFiles(), errors);
        Scene::SetCurrent(&scene);
        if (doc) snapshot = std::make_unique<SceneSnapshot>(*doc, templates);
        if (doc && errors.empty() && snapshot->Load(scene, errors)) return true;
        state.SkipWithError("the game scene did not load");
        return false;
    }
    ~LoadedGame() {
        scene.Clear();
        Scene::SetCurrent(nullptr);
    }
};

void BM_SceneFirstLoad(benchmark::State& state) {
    Prepare();
    size_t objects = 0;
    for (auto _ : state) {
        auto game = std::make_unique<LoadedGame>();
        if (!game->Load(state)) return;
        objects = game->scene.objectCount();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneFirstLoad)->Unit(benchmark::kMillisecond);

void BM_SceneReload(benchmark::State& state) {
    Prepare();
    LoadedGame game;
    if (!game.Load(state)) return;
    for (auto _ : state) {
        DataErrors errors;
        game.scene.Clear();
        game.snapshot->Load(game.scene, errors);
    }
    state.counters["objects"] = static_cast<double>(game.scene.objectCount());
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
