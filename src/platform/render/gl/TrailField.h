#pragma once
// The points of every TrailRenderer: where its object was over the last `time` seconds, turned
// each frame into a ribbon facing the camera that narrows and fades towards its tail. A trail
// that was hidden, or cleared, starts again from where its object is (a pooled bullet shown
// again must not streak from its last flight).
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hl {

class TrailRenderer;
class RenderList;

class TrailField {
  public:
    void BeginFrame(float dt);
    void Emit(const TrailRenderer& trail, const Vector3& position, const Vector3& cameraPosition,
              RenderList& out);
    size_t trailCount() const { return trails_.size(); }

  private:
    struct Point {
        Vector3 position;
        float age;
    };
    struct Trail {
        int clearCount = 0;
        uint64_t seen = 0;
        std::deque<Point> points;  // newest first
    };
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }

    std::unordered_map<uint64_t, Trail> trails_;
    uint64_t frame_ = 0;
    float dt_ = 0;
};

}  // namespace hl
