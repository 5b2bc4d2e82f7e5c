#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

class Collider;

// An idle character standing on the track: the first crowd member to touch it gains the crowd
// a member; a zombie that reaches it first turns it into one more zombie.
class CollectableCharacter final : public Component {
  public:
    ObjectRef<GameObject> enemyPrefab;  // the zombie that takes its place

    void OnTriggerEnter(Collider& other) override;

  private:
    bool isTaken_ = false;  // touched in this physics step already
};

}  // namespace hl
