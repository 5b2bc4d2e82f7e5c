#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {
// Enabled cameras in the order they were enabled; a camera leaves the list when disabled or
// destroyed, so main() never sees a dead one and need not walk the scene.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Remove(Camera* c) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Camera::~Camera() {
    Remove(this);
}

void Camera::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    Remove(this);
}

glm::mat4 Camera::ViewProjection(Vector2 screen) const {
    const Transform* t = transform();
    const Vector3 eye = t->position();
    const glm::mat4 view = glm::lookAtLH(eye, eye + t->forward(), t->up());
    const float aspect = screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip) * view;
}

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    for (Camera* c : Enabled()) {
        GameObject* go = c->gameObject();
        if (go && go->scene() == scene && go->CompareTag("MainCamera") && c->isActiveAndEnabled())
            return c;
    }
    return nullptr;
}

}  // namespace hl
