#pragma once
// A level's world without the level: every game type registered, a memory store, the real
// bullet, character and zombie templates, the remote values, the pools and a crowd without
// members, so that members and zombies placed by a test act as in a level.
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"
#include "support/SceneFixture.h"

namespace hl::test {

class GameWorldFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
        SaveStore::Use(&store);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        SaveStore::Use(nullptr);
    }

    // Loads the world with the template files of data/templates named in `moreTemplates`, and
    // `objects` (JSON objects, comma-separated) beside it, then runs two frames.
    bool LoadWorld(const std::vector<std::string>& moreTemplates = {}, float gameDifficulty = 1,
                   std::string_view objects = "") {
        std::vector<std::string> files;
        for (const char* name : {"bullets.json", "characters.json", "zombies.json"})
            files.push_back(SourcePath("data/templates/") + name);
        for (const std::string& name : moreTemplates)
            files.push_back(SourcePath("data/templates/" + name));
        if (!LoadTemplates(files)) return false;
        std::string json = R"({"objects": [
          {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {
            "progressionRate": 5, "gameDifficulty": )" +
                           std::to_string(gameDifficulty) + R"(}}},
          {"name": "PoolController", "components": {"PoolController": {}}},
          {"name": "Crowd", "components": {"CharacterParent": {}}})";
        if (!objects.empty()) json += "," + std::string(objects);
        json += "]}";
        if (!Load(json)) return false;
        Step(2);
        return true;
    }

    MemoryStore store;
};

}  // namespace hl::test
