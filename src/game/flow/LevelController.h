#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/path/PathCreator.h"

namespace hl {

// One per level template: knows the level's spawners, finish points, ground tiles and path,
// prepares the ground and hands the path to the crowd on the first frame, switches spawners at
// corners, and ends the level once (the first of success and failure wins).
class LevelController final : public Component {
  public:
    static inline ObjectRef<LevelController> instance;

    std::vector<ObjectRef<GameObject>> enemySpawners;  // in take-over order; only the first active
    std::vector<ObjectRef<Transform>> finishTs;        // member i walks to finishTs[i % size]
    std::vector<ObjectRef<GameObject>> levelGrounds;   // tiles, each with a MeshRenderer
    ObjectRef<Transform> enemyFinishT;
    ObjectRef<PathCreator> path;
    int enemySpawnerCount = 0;  // index of the spawner in charge
    bool isFail = false;
    bool isSuccess = false;

    void Awake() override;
    void Start() override;

    void LevelSuccess();
    void LevelFail();
    void ChangeSpawner();
};

}  // namespace hl
