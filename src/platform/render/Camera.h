#pragma once
// The view the scene is drawn from.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor{0.5f, 0.8f, 1, 1};

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    // World to clip space on a screen of this size, as the world is drawn: looking along the
    // object's forward, left-handed, depth -1 (near) to 1 (far).
    glm::mat4 ViewProjection(Vector2 screen) const;

    // The first enabled Camera on an active object tagged "MainCamera" in Scene::Current();
    // null when there is none. Never a destroyed camera.
    static Camera* main();
};

}  // namespace hl
