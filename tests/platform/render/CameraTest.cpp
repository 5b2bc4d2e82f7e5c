/*
 * Checks which camera Camera::main() returns while cameras are added, disabled, deactivated and
 * destroyed. Each step changes the objects and asks again, so an answer remembered from before the
 * change would fail.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

using RenderCameraTest = test::SceneFixture;

Camera* AddCamera(Scene& scene, const char* name, const char* tag) {
    GameObject* go = scene.CreateGameObject(name);
    go->tag = tag;
    return go->AddComponent<Camera>();
}

TEST_F(RenderCameraTest, MainIsTheTaggedActiveEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    AddCamera(scene, "Minimap", "Untagged");
    Camera* first = AddCamera(scene, "Main", "MainCamera");
    Camera* second = AddCamera(scene, "Backup", "MainCamera");
    // Two cameras qualify here, and the one created first wins.
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);

    scene.Destroy(first->gameObject());
    // A step runs before the check, so the camera need not be gone the moment Destroy returns.
    Step();
    EXPECT_EQ(Camera::main(), nullptr);  // the backup is still inactive
    second->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(RenderCameraTest, MainIgnoresCamerasOfOtherScenes) {
    Scene other;
    // The tag matches and the camera is active, so only its scene can rule it out.
    AddCamera(other, "Elsewhere", "MainCamera");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* here = AddCamera(scene, "Here", "MainCamera");
    EXPECT_EQ(Camera::main(), here);
}

}  // namespace
}  // namespace hl
