/*
 * Rewrites the body's whole velocity each frame, so a collision or gravity cannot slow the ball
 * for long; the mesh spins separately, just for show.
 */
#include "game/props/MetalBall.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace hl {

void MetalBall::Start() {
    ballRB = GetComponent<RigidBody>();
}

void MetalBall::Update() {
    if (RigidBody* rb = ballRB.get()) rb->velocity = transform()->forward() * ballSpeed;
    if (GameObject* mesh = ballMesh.get())
        mesh->transform().Rotate(Vector3(rotateSpeed * Time::deltaTime, 0, 0));
}

}  // namespace hl
