// The scene and template loaders on arbitrary text. An input holding a line "%%" is a template
// (or level) file, then a scene built from it alone; any other input is a scene built against
// the game's own templates. Loading must succeed or report errors, never crash.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StringTable.h"
#include "platform/data/TemplateLibrary.h"

namespace {

// The game's texts, which its templates name by key; installed for every input.
const hl::StringTable& GameTexts() {
    static const std::unique_ptr<hl::StringTable> texts = [] {
        hl::DataErrors errors;
        auto table = hl::StringTable::Read(HORDELINE_SOURCE_DIR "/data/strings.json", errors);
        if (!table) hl::fuzz::Fail("the game's texts do not load");
        return table;
    }();
    return *texts;
}

const hl::TemplateLibrary& GameKit() {
    static const std::unique_ptr<hl::TemplateLibrary> kit = [] {
        auto library = std::make_unique<hl::TemplateLibrary>();
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(HORDELINE_SOURCE_DIR
                                                                 "/data/templates"))
            if (e.path().extension() == ".json") files.push_back(e.path().string());
        hl::DataErrors errors;
        if (!library->Load(files, errors)) hl::fuzz::Fail("the game's templates do not load");
        return library;
    }();
    return *kit;
}

void LoadInto(std::string_view sceneText, const hl::TemplateLibrary& templates) {
    hl::DataErrors errors;
    auto doc = hl::SceneDocument::FromText(sceneText, "scene.json", errors);
    if (!doc) return;
    hl::Scene scene(true);
    const bool ok = hl::LoadScene(scene, *doc, templates, errors);
    if (ok != errors.empty()) hl::fuzz::Fail("LoadScene's result disagrees with its errors");
    if (!ok && scene.objectCount() != 0) hl::fuzz::Fail("a refused scene left objects behind");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hl::RegisterPlatformTypes(hl::TypeRegistry::Get());
    hl::RegisterGameTypes(hl::TypeRegistry::Get());
    hl::StringTable::Install(&GameTexts());
    GameKit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = hl::fuzz::AsText(data, size);
    const size_t split = text.find("\n%%\n");
    if (split == std::string_view::npos) {
        LoadInto(text, GameKit());
        return 0;
    }
    hl::TemplateLibrary templates;
    hl::DataErrors errors;
    const std::string file = hl::fuzz::WriteScratch("templates.json", text.substr(0, split));
    if (templates.Load({file}, errors) != errors.empty())
        hl::fuzz::Fail("TemplateLibrary::Load's result disagrees with its errors");
    LoadInto(text.substr(split + 4), templates);
    return 0;
}
