/*
 * Exercises PathCreator as a component in a live scene. Its local points pass through the object's
 * transform into a world-space SplinePath, which is ready once loading ends, is rebuilt on request
 * and tells its subscribers. The second test follows the points and the closed flag through the
 * type registry and into a clone.
 */
#include <gtest/gtest.h>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/path/PathTypes.h"

namespace hl {
namespace {

class PathCreatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformTypes(TypeRegistry::Get());
        RegisterPathTypes(TypeRegistry::Get());
        Time::Reset();
    }
    Scene scene;
};

TEST_F(PathCreatorTest, BuildsTheWorldPathOnWakeAndRebuildsWithNotice) {
    // Built while loading, so that the points are set before Awake.
    scene.BeginLoad();
    GameObject* level = scene.CreateGameObject("Level");
    level->transform().SetPosition({100, 0, 0});
    level->transform().SetEulerAngles({0, 90, 0});
    auto* creator = level->AddComponent<PathCreator>();
    creator->points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    scene.EndLoad();

    SplinePath& path = creator->path();
    EXPECT_NEAR(path.length(), 20.0f, 1e-3f);
    const Vector3 end = path.GetPointAtDistance(20, EndOfPathInstruction::Stop);
    EXPECT_NEAR(end.x, 120.0f, 1e-3f) << "local +z is world +x under a quarter turn";
    EXPECT_NEAR(end.z, 0.0f, 1e-3f);

    int changes = 0;
    path.Subscribe([&] { ++changes; });
    // The quarter turn stays, so the end at local z = 20 goes from x = 100 + 20 to x = 20. The
    // subscription and the path reference both date from before Rebuild, so it must update that
    // same SplinePath; move and rebuild together notify once.
    level->transform().SetPosition({0, 0, 0});
    creator->Rebuild();
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(path.GetPointAtDistance(20, EndOfPathInstruction::Stop).x, 20.0f, 1e-3f);
}

TEST_F(PathCreatorTest, RegisteredFieldsCarryThePointsIntoClones) {
    const TypeInfo* info = TypeRegistry::Get().Find("PathCreator");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindField("points"), nullptr);
    EXPECT_NE(info->FindField("closed"), nullptr);
    const EnumInfo* rules = TypeRegistry::Get().FindEnum(typeid(EndOfPathInstruction));
    ASSERT_NE(rules, nullptr);
    int value = -1;
    EXPECT_TRUE(rules->ValueOf("Reverse", value));
    EXPECT_EQ(value, static_cast<int>(EndOfPathInstruction::Reverse));

    Scene assets(true);
    GameObject* tmpl = assets.CreateGameObject("Track");
    auto* source = tmpl->AddComponent<PathCreator>();
    source->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    source->closed = true;
    // The first point is (0, 0, 0), so its world z of 50 shows that the copy built its path from
    // its own placement.
    GameObject* copy = scene.Instantiate(*tmpl, Vector3(0, 0, 50), math::Identity());
    SplinePath& path = copy->GetComponent<PathCreator>()->path();
    EXPECT_TRUE(path.closed());
    EXPECT_EQ(path.points().size(), 4u);
    EXPECT_NEAR(path.GetPointAtDistance(0).z, 50.0f, 1e-4f);
}

}  // namespace
}  // namespace hl
