#pragma once
// A combat test scene: every game type registered, the real bullet and character templates,
// and a scene holding the pools.
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "game/combat/PoolController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "support/SceneFixture.h"

namespace hl::test {

class CombatScene : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
    }

    // The game's bullet (and character) templates and a scene of the pools plus `objects`
    // (the items of a JSON list).
    bool LoadCombat(std::string_view objects = "", bool characters = false) {
        const std::string dir = std::string(HORDELINE_SOURCE_DIR) + "/data/templates/";
        std::vector<std::string> files = {dir + "bullets.json"};
        if (characters) files.push_back(dir + "characters.json");
        if (!LoadTemplates(files)) return false;
        std::string json = R"({"objects": [{"name": "PoolController", "components": )"
                           R"({"PoolController": {}}})";
        if (!objects.empty()) json += std::string(",") + std::string(objects);
        json += "]}";
        return Load(json);
    }

    PoolController& pool() { return *PoolController::instance; }

    GameObject& Template(std::string_view name) {
        GameObject* go = templates.Find(name);
        if (!go) ADD_FAILURE() << "no template " << name;
        return *go;
    }
    GameObject* Spawn(std::string_view name, const Vector3& at,
                      const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
        return scene.Instantiate(Template(name), at, rotation);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
};

}  // namespace hl::test
