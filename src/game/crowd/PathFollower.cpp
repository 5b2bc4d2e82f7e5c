#include "game/crowd/PathFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hl {

void PathFollower::Awake() {
    instance = this;
}

void PathFollower::Start() {
    if (path) Subscribe();
}

void PathFollower::Update() {
    // The level hands its path over on its own first frame, which may come after ours: follow
    // its changes from whenever it arrives.
    if (path.get() != subscribedPath_.get()) {
        Unsubscribe();
        if (path) Subscribe();
    }
    if (!path || !isMove) return;

    distanceTravelled += speed * Time::deltaTime;
    SplinePath& spline = path->path();
    Transform& t = *transform();
    t.SetPosition(spline.GetPointAtDistance(distanceTravelled, endOfPathInstruction));
    // Yaw only, so the crowd stays upright on slopes. Our path's rotation already looks along
    // the direction of travel, which is where the crowd, its guns and the camera behind it must
    // face; no half turn is needed to get there.
    Quaternion along = spline.GetRotationAtDistance(distanceTravelled, endOfPathInstruction);
    t.SetRotation(math::Euler(Vector3(0, math::EulerAngles(along).y, 0)));
}

void PathFollower::OnDestroy() {
    Unsubscribe();
    if (instance.get() == this) instance = nullptr;
}

void PathFollower::OnPathChanged() {
    if (!path) return;
    distanceTravelled = path->path().GetClosestDistanceAlongPath(transform()->position());
}

void PathFollower::Subscribe() {
    subscribedPath_ = path;
    ObjectRef<PathFollower> self(this);
    subscription_ = path->path().Subscribe([self] {
        if (self) self->OnPathChanged();
    });
}

void PathFollower::Unsubscribe() {
    // A destroyed path took its subscribers with it.
    if (subscribedPath_ && subscription_ != 0) subscribedPath_->path().Unsubscribe(subscription_);
    subscribedPath_ = nullptr;
    subscription_ = 0;
}

}  // namespace hl
