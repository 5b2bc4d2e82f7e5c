#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hl {

// The first-time hint: on a save whose player has never steered, the first level's main panel
// shows a hand swaying left and right and a short text telling the player to drag. It stays
// into the run until the first drag that steers the crowd, then goes for good (the stored key
// "isDragHintDone" = 1); it also goes, without the key, when the level ends.
class DragHint final : public Component {
  public:
    static inline ObjectRef<DragHint> Instance;
    static constexpr float kScaleInDuration = 0.5f;  // [s] as the other panels

    ObjectRef<GameObject> hint;  // the hand and the text; hidden in the scene
    // Where the hint goes once the level is played (its RectTransform's anchored position):
    // out of the crowd's way, which the camera frames lower than on the main panel.
    Vector2 playPosition{0, 0};
    bool isShown = false;  // run state

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Called by the touch panel for a drag that steers the crowd.
    static void PlayerDragged();

  private:
    void Hide();

    bool levelStarted_ = false;
};

}  // namespace hl
