#pragma once
// A scene stepped at 60 frames per second, for tween tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace hl::tweentest {

// A component that owns a colour, like a material.
class Tinted : public Component {
  public:
    Color color{0, 0, 0, 1};
};

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformTypes(TypeRegistry::Get());
        Time::Reset();
        Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        Scene::SetCurrent(nullptr);
        Time::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60.0f);
    }
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent)->transform();
    }

    Scene scene;
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same orientation, whatever the sign of the quaternion.
inline void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tol);
}

}  // namespace hl::tweentest
