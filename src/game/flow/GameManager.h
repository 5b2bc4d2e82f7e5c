#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

class Text;

// Opens every level: on its first frame writes the first-run defaults, chooses the level from
// the saved counter and creates it from its template; then starts, wins and loses the run on
// request. One scene load per level.
class GameManager final : public Component {
  public:
    static inline ObjectRef<GameManager> Instance;
    // [s] since the last full-screen ad; outlives scene reloads, reset only by the ads manager.
    static inline float LevelPlayTimer = 0;

    bool customLevel = false;      // play customLevelNum instead of the saved counter
    int customLevelNum = 0;        // 1-based
    int maxAddedLevelCounter = 0;  // levels played in fixed order
    int minRandomLevelPoint = 0;   // random template range beyond them: [min, max)
    int maxRandomLevelPoint = 0;
    ObjectRef<GameObject> upgradeContainer;
    ObjectRef<GameObject> buttonShop;
    ObjectRef<GameObject> levelTextParent;  // hidden 2 s after the start
    ObjectRef<Text> textLevelCounter;
    int activeLevel = 0;     // 0-based level number; shown and reported as activeLevel + 1
    int tmpActiveLevel = 0;  // index into levels of the template created
    bool isPlaying = false;
    std::vector<ObjectRef<GameObject>> levels;  // level templates in play order

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void FinishGame();
    void GameOver();
    void RateThisApp();
    void CloseLevelParent();
    void OnLowMemory();

    // The level's clone made on the first frame (null before).
    GameObject* levelObject() const { return level_.get(); }

  private:
    void WriteFirstRunDefaults();
    void ChooseLevel();
    void PrepareNextLevel();

    ObjectRef<GameObject> level_;
};

}  // namespace hl
