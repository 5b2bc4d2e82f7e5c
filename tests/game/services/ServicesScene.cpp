/*
 * Loads the game's scene file along with the templates it names, and reads the run's events log
 * back as JSON for tests to compare.
 */
#include "ServicesScene.h"

#include <fstream>
#include <sstream>

#include "platform/data/SceneDocument.h"
#include "platform/services/EventsLog.h"

namespace hl::test {

void ServicesScene::LoadGameScene(bool creative, int frames) {
    const std::string file = std::string(HORDELINE_SOURCE_DIR) + "/data/scenes/game.json";
    DataErrors errors;
    // The file is read twice: parsed here for its template list, which must load before the scene,
    // and then as raw text that can be edited.
    auto doc = SceneDocument::Read(file, errors);
    ASSERT_TRUE(doc) << Describe(errors);
    ASSERT_TRUE(LoadTemplates(doc->TemplateFiles()));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    if (creative) {
        const std::string off = "\"isCreativeBuild\": false";
        const size_t at = json.find(off);
        ASSERT_NE(at, std::string::npos) << "the scene sets no creative-build switch";
        // The match is on the exact text, spacing included, and only its first occurrence is
        // replaced.
        json.replace(at, off.size(), "\"isCreativeBuild\": true");
    }
    ASSERT_TRUE(Load(json, file));
    Step(frames);
}

std::vector<Json> ServicesScene::Events(const std::string& service) const {
    std::vector<Json> out;
    std::ifstream in(host->events().path());
    std::string line;
    while (std::getline(in, line)) {
        Json j;
        std::string error;
        // A bad line fails the test, but the lines after it are still read.
        if (!ParseJson(line, j, error)) {
            ADD_FAILURE() << "events log line is not JSON: " << line;
            continue;
        }
        if (j.value("service", "") == service) out.push_back(std::move(j));
    }
    return out;
}

std::vector<std::string> ServicesScene::AdSteps() const {
    std::vector<std::string> out;
    for (const Json& j : Events("ads"))
        out.push_back(j.value("kind", "") + "/" + j.value("name", ""));
    return out;
}

}  // namespace hl::test
