#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/path/PathCreator.h"
#include "platform/path/SplinePath.h"

namespace hl {

// Carries the crowd forward along the level's path at a constant speed, facing along it (the
// crowd's object is a child, steered sideways in this object's space).
class PathFollower final : public Component {
  public:
    static inline ObjectRef<PathFollower> instance;

    // The level's path, handed over by the level on its first frame.
    ObjectRef<PathCreator> path;
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
    float speed = 5;              // [units/s]
    float distanceTravelled = 0;  // [units] along the path
    bool isMove = false;          // advances only while true

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The path was rebuilt: carry on from the point of it nearest to where the follower stands.
    void OnPathChanged();

  private:
    void Subscribe();
    void Unsubscribe();

    ObjectRef<PathCreator> subscribedPath_;
    int subscription_ = 0;
};

}  // namespace hl
