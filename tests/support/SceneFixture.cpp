/*
 * Prepares the global state a scene test needs and loads templates and scenes, turning data errors
 * into test failures. SetUp installs the texts, registers types, layers and art, restarts the
 * clock and the random numbers and makes the fixture's scene current. Templates must be loaded
 * before a scene that uses them, since Load passes on those read so far. After that a test moves
 * the scene along with Step.
 */
#include "support/SceneFixture.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "game/GameLayers.h"
#include "game/art/GameArt.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StringTable.h"

namespace hl::test {

std::string SourcePath(const std::string& path) {
    return std::string(HORDELINE_SOURCE_DIR) + "/" + path;
}

std::string Describe(const DataErrors& errors) {
    std::string s;
    for (const DataError& e : errors) s += e.ToString() + "\n";
    return s;
}

const StringTable& ShippedStrings(const std::string& language) {
    static std::map<std::string, std::unique_ptr<StringTable>> tables;
    // A new language gets a null entry, which the code below fills through this reference. Later
    // calls find the table in the static map, so the returned reference stays good for the whole
    // run.
    std::unique_ptr<StringTable>& table = tables[language];
    if (!table) {
        DataErrors errors;
        table = StringTable::Read(SourcePath("data/strings.json"), errors);
        if (!table) {
            ADD_FAILURE() << "the texts do not load:\n" << Describe(errors);
            // A table without texts gives the return below something to refer to after a failed
            // read.
            table =
                StringTable::FromText(R"({"languages": ["zh"], "strings": {}})", "none", errors);
        } else if (!table->SetLanguage(language)) {
            ADD_FAILURE() << "the texts have no language " << language;
        }
    }
    return *table;
}

void SceneFixture::SetUp() {
    StringTable::Install(&ShippedStrings());
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterGameLayers();
    RegisterGameArt();
    Time::Reset();
    // A fixed seed gives each test the same run of random numbers.
    Random::InitState(1);
    Scene::SetCurrent(&scene);
}

void SceneFixture::TearDown() {
    scene.Clear();
    // Another scene that a test has made current is left in place.
    if (Scene::Current() == &scene) Scene::SetCurrent(nullptr);
    StringTable::Install(nullptr);
}

void SceneFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kFrameTime);
}

bool SceneFixture::Load(std::string_view json, const std::string& fileName) {
    DataErrors errors;
    auto doc = SceneDocument::FromText(json, fileName, errors);
    if (doc) LoadScene(scene, *doc, templates, errors);
    // The error list decides, not the document: one that was read but logged an error while
    // loading also fails.
    if (errors.empty()) return true;
    ADD_FAILURE() << "the scene did not load:\n" << Describe(errors);
    return false;
}

bool SceneFixture::LoadTemplates(const std::vector<std::string>& files) {
    DataErrors errors;
    if (templates.Load(files, errors) && errors.empty()) return true;
    ADD_FAILURE() << "the templates did not load:\n" << Describe(errors);
    return false;
}

void SceneFixture::LoadShippedScene(int frames, const std::string& from, const std::string& to) {
    const std::string file = SourcePath("data/scenes/game.json");
    DataErrors errors;
    auto doc = SceneDocument::Read(file, errors);
    ASSERT_TRUE(doc) << Describe(errors);
    ASSERT_TRUE(LoadTemplates(doc->TemplateFiles()));
    // The document above served for its template list; the file is read again as plain text
    // because the replacement works on characters.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    if (!from.empty()) {
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos) << "the scene holds no " << from;
        // Only the first occurrence changes, so `from` needs enough context to pick the right
        // value.
        json.replace(at, from.size(), to);
    }
    ASSERT_TRUE(Load(json, file));
    Step(frames);
}

}  // namespace hl::test
