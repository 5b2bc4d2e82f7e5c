#pragma once
// A zombie test scene: every game type registered, the real zombie and bullet templates, the
// pools, a crowd without members whose count a test sets, and the remote difficulty.
#include <string>
#include <string_view>

#include "game/GameTypes.h"
#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"
#include "support/SceneFixture.h"

namespace hl::test {

class EnemyScene : public SceneFixture {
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

    bool LoadEnemies(float gameDifficulty = 1, std::string_view objects = "") {
        const std::string dir = std::string(HORDELINE_SOURCE_DIR) + "/data/templates/";
        if (!LoadTemplates({dir + "bullets.json", dir + "characters.json", dir + "zombies.json"}))
            return false;
        std::string json = R"({"objects": [
          {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {"progressionRate": 5, "gameDifficulty": )" +
                           std::to_string(gameDifficulty) + R"(}}},
          {"name": "PoolController", "components": {"PoolController": {}}},
          {"name": "Crowd", "components": {"CharacterParent": {}}})";
        if (!objects.empty()) json += "," + std::string(objects);
        json += "]}";
        if (!Load(json)) return false;
        Step(2);
        return true;
    }

    void SetCrowd(int count) { CharacterParent::instance->characterCount = count; }
    PoolController& pool() { return *PoolController::instance; }

    // A zombie of a template far from everything, through its first frame.
    Enemy& SpawnZombie(std::string_view name, const Vector3& at = Vector3(0, 0, 0)) {
        GameObject* t = templates.Find(name);
        if (!t) ADD_FAILURE() << "no template " << name;
        GameObject* go = scene.Instantiate(*t, at, Quaternion(1, 0, 0, 0));
        Step();
        return *go->GetComponent<Enemy>();
    }
    GameObject& SpawnBullet(int type) {
        GameObject* t = templates.Find("Bullet" + std::to_string(type));
        if (!t) ADD_FAILURE() << "no bullet template " << type;
        return *scene.Instantiate(*t, Vector3(0, 200, 0), Quaternion(1, 0, 0, 0));
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    MemoryStore store;
};

}  // namespace hl::test
