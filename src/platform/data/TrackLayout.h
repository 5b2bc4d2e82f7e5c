#pragma once
// The centre line of a level's track on the ground plane: straight pieces joined by quarter
// turns whose radius is half the track's width, so that the inner edge of a turn meets the
// inner corner of the ground and the whole width stays on the tiles.
//
// Yaw is in degrees about world up: 0 runs along +Z, 90 along +X. "Side" is a lateral offset,
// positive to the right of the running direction.
#include <vector>

#include "platform/core/Math.h"

namespace hl {

struct TrackPose {
    Vector3 position{0, 0, 0};
    float yaw = 0;  // [degrees] running direction
};

class TrackLayout {
  public:
    struct Piece {
        bool corner = false;
        bool right = false;  // corners only
        float start = 0;     // distance along the centre line where the piece begins
        float length = 0;    // of the centre line
        TrackPose from;      // pose where the piece begins
    };

    explicit TrackLayout(float width) : width_(width) {}

    void AddStraight(float length);  // [Limit: > 0]
    void AddCorner(bool right);

    float width() const { return width_; }
    float radius() const { return width_ * 0.5f; }
    float length() const {
        return pieces_.empty() ? 0 : pieces_.back().start + pieces_.back().length;
    }
    const std::vector<Piece>& pieces() const { return pieces_; }
    // The pose at the end of the track (the start when there are no pieces).
    TrackPose End() const;

    // The pose at a distance along the centre line, moved `side` units to the right. Distances
    // past the end continue straight on.
    TrackPose At(float distance, float side = 0) const;

    // Points of the centre line, at most `spacing` apart on straights and every 15 degrees on
    // turns, ending `beyond` units straight past the end.
    std::vector<Vector3> CentreLine(float spacing, float beyond) const;

    static Vector3 Forward(float yaw);
    static Vector3 Right(float yaw);

  private:
    TrackPose PoseOn(const Piece& p, float along) const;

    float width_;
    std::vector<Piece> pieces_;
};

}  // namespace hl
