#pragma once
// Where the autoplay driver steers the crowd: towards the gate of the next group ahead that
// leaves it largest, and around the hazards ahead that kill members (obstacles, metal balls,
// fire), within the track's edges.
#include <vector>

#include "platform/core/Object.h"

namespace hl {

class CharacterParent;
class DoorSystem;
class GameObject;
class Scene;

class AutoplaySteering {
  public:
    // One frame's drag, as a player's finger would give it.
    void Steer(const Scene& scene, CharacterParent& crowd);
    // Local x (in the crowd's parent's space) the crowd heads for.
    float Target(const Scene& scene, const CharacterParent& crowd);

  private:
    void Refresh(const Scene& scene);

    std::vector<ObjectRef<DoorSystem>> groups_;
    std::vector<ObjectRef<GameObject>> hazards_;
    const void* level_ = nullptr;  // the level the lists were made for
    bool listed_ = false;
    int framesToRefresh_ = 0;
};

}  // namespace hl
