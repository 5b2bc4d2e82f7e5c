#pragma once
// A zombie test scene: the game's world with the remote difficulty a test chooses, and a crowd
// whose count a test sets.
#include <string>
#include <string_view>

#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/GameWorldFixture.h"

namespace hl::test {

class EnemyScene : public GameWorldFixture {
  protected:
    bool LoadEnemies(float gameDifficulty = 1, std::string_view objects = "") {
        return LoadWorld({}, gameDifficulty, objects);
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
};

}  // namespace hl::test
