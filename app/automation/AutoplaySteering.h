#pragma once
// Where the autoplay driver steers the crowd: towards the gate of the next group ahead that
// leaves it largest, and around the hazards ahead that kill members (obstacles, metal balls,
// fire), within the track's edges. It steers as a player does: a finger held on the screen and
// dragged, through the scene's event system and the touch panel.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hl {

class CharacterParent;
class DoorSystem;
class GameObject;
class Scene;

class AutoplaySteering {
  public:
    // One frame's drag of the driver's finger, queued for the next frame's input.
    void Steer(Scene& scene, CharacterParent& crowd);
    // Lifts the finger (the level ended, or the driver hands the crowd back).
    void Release(Scene& scene);
    // Local x (in the crowd's parent's space) the crowd heads for.
    float Target(const Scene& scene, const CharacterParent& crowd);

  private:
    void Refresh(const Scene& scene);
    // Puts the finger down at the screen's centre, already dragging.
    void Press(Scene& scene);

    bool pressed_ = false;
    Vector2 finger_{0, 0};  // [px] where the queued events leave it

    std::vector<ObjectRef<DoorSystem>> groups_;
    // Every hazard with a collider, shown or not, found among the colliders attached since the
    // last look (attachOrder up to seenColliders_).
    std::vector<ObjectRef<GameObject>> hazards_;
    uint64_t seenColliders_ = 0;
    const void* level_ = nullptr;  // the level the lists were made for
    bool listed_ = false;
    int framesToRefresh_ = 0;
};

}  // namespace hl
