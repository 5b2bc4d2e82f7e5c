/*
 * Checks where the camera stands while it follows the carrier, rounds a corner, reaches the finish
 * and visits the shop, and how its tuning values are stored. Each test loads the small scene
 * above, steps frames at 60 per second and compares positions or distances. The store belongs to
 * the fixture, so values set before a load are there when the camera starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "CrowdFixture.h"
#include "game/crowd/CameraMovement.h"
#include "game/services/KestovaManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

// A carrier at (0, 0, 10) facing -z, as the path follower faces, and a camera on it.
constexpr const char* kScene = R"({"objects": [
  {"name": "KestovaManager", "components": {"KestovaManager": {"isCreativeBuild": %CREATIVE%}}},
  {"name": "Carrier", "position": [0, 0, 10], "rotation": [0, 180, 0]},
  {"name": "Main Camera", "tag": "MainCamera", "components": {
     "CameraMovement": {"characterT": "Carrier", "shopTargetPos": [30, 20, 0], "rightDistance": 2,
       "posXSlider": "Canvas/PosX", "posXSliderText": "Canvas/PosX/Value"}}},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "PosX", "components": {"RectTransform": {}, "Slider": {"minValue": -10, "maxValue": 10}},
     "children": [{"name": "Value", "components": {"RectTransform": {}, "Text": {}}}]}]}
]})";

class CameraMovementTest : public CrowdStoreFixture {
  protected:
    void LoadCamera(bool creative) {
        std::string json = kScene;
        // The placeholder is 10 characters long, and the scene is not valid JSON until true or
        // false replaces it.
        json.replace(json.find("%CREATIVE%"), 10, creative ? "true" : "false");
        ASSERT_TRUE(Load(json));
        Step();
    }
    CameraMovement& cam() { return Comp<CameraMovement>("Main Camera"); }
    Transform& camT() { return Get("Main Camera").transform(); }
    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
        EXPECT_NEAR(glm::length(a - b), 0, eps) << a.x << "," << a.y << "," << a.z;
    }
};

// From the carrier at z = 10 the camera stands 12 behind and 15 above, with the scene's side
// offset of 2: (2, 15, 22).
TEST_F(CameraMovementTest, FollowsBehindAndAboveWithItsPitch) {
    LoadCamera(false);
    // Behind a carrier facing -z is +z.
    ExpectNear(camT().position(), Vector3(2, 15, 22));
    Vector3 e = camT().eulerAngles();
    EXPECT_NEAR(e.x, 50, 1e-2);
    EXPECT_NEAR(e.y, 180, 1e-2);
}

TEST_F(CameraMovementTest, CornersPullTheCameraBackAndReturnItToTwelveAndFifteen) {
    LoadCamera(false);
    // Starting from 13 tells fixed targets from relative ones: adding 3 would give 16, yet 15 is
    // expected, and the way back ends at 12.
    cam().forwardDistance = 13;
    cam().SetCornerFollow();
    Step(90);  // 1.5 s
    EXPECT_FLOAT_EQ(cam().forwardDistance, 15);
    EXPECT_FLOAT_EQ(cam().upwardDistance, 18);
    // Half a second before the return, 1.5 s for the return itself and one spare frame.
    Step(30 + 90 + 1);
    EXPECT_FLOAT_EQ(cam().forwardDistance, 12) << "not the 13 it had";
    EXPECT_FLOAT_EQ(cam().upwardDistance, 15);
    ExpectNear(camT().position(), Vector3(2, 15, 22));
}

TEST_F(CameraMovementTest, AtTheFinishItBacksSevenUnitsAlongItsViewAndStays) {
    LoadCamera(false);
    Vector3 start = camT().position();
    // The view direction is taken before the move, because the expected end point is measured from
    // where the camera stood.
    Vector3 back = -camT().forward();
    cam().SetFinishMove();
    Step(121);
    ExpectNear(camT().position(), start + back * 7.0f);
    // Moving the carrier shows that following is off: a camera still following would jump 40
    // units.
    Get("Carrier").transform().SetPosition(Vector3(0, 0, 50));
    Step(10);
    ExpectNear(camT().position(), start + back * 7.0f);
}

TEST_F(CameraMovementTest, LeavingTheShopBeforeTheGlideInEndsFollowsAgain) {
    LoadCamera(false);
    cam().SetShopPos(true);
    EXPECT_FALSE(cam().isFollow);
    Step(21);  // 0.35 s
    ExpectNear(camT().position(), Vector3(30, 20, 0));

    cam().SetShopPos(false);
    Step(21);
    EXPECT_TRUE(cam().isFollow);
    // The glide back leaves out the side offset; following puts it back.
    ExpectNear(camT().position(), Vector3(0, 15, 22));
    Step();
    ExpectNear(camT().position(), Vector3(2, 15, 22));

    // The second visit is cut short after 5 frames. At frame 22 the abandoned glide would be over,
    // but the glide back is only 17 frames old, so the end of the first must not switch following
    // on. Five frames later the glide back is done and following resumes.
    cam().SetShopPos(true);
    Step(5);
    cam().SetShopPos(false);
    Step(17);  // the first glide's end
    EXPECT_FALSE(cam().isFollow);
    Step(5);
    EXPECT_TRUE(cam().isFollow);
}

TEST_F(CameraMovementTest, TuningIsReadAndWrittenOnlyInTheCreativeBuild) {
    store.SetFloat("rightDistance", 4.5f);
    store.SetFloat("upwardDistance", 9);
    LoadCamera(false);
    EXPECT_FLOAT_EQ(cam().rightDistance, 2) << "the scene's value stands";
    EXPECT_FLOAT_EQ(cam().upwardDistance, 15);

    scene.Clear();
    LoadCamera(true);
    EXPECT_FLOAT_EQ(cam().rightDistance, 4.5f);
    EXPECT_FLOAT_EQ(cam().upwardDistance, 9);
    EXPECT_FLOAT_EQ(cam().forwardDistance, 12) << "absent: the default";
    EXPECT_FLOAT_EQ(Comp<Slider>("Canvas/PosX").value, 4.5f);
    EXPECT_EQ(Comp<Text>("Canvas/PosX/Value").text, "4.5");

    // Moves the slider without its change event, so only the ChangeValue calls below can alter the
    // distance. The indexes 7 and 0.5 match no slider and must leave 4.5 in place; 0 reads the
    // slider, updates the text and saves.
    Comp<Slider>("Canvas/PosX").SetValueWithoutNotify(-3.25f);
    cam().ChangeValue(7);
    cam().ChangeValue(0.5f);
    EXPECT_FLOAT_EQ(cam().rightDistance, 4.5f) << "no such slider";
    cam().ChangeValue(0);
    EXPECT_FLOAT_EQ(cam().rightDistance, -3.25f);
    EXPECT_EQ(Comp<Text>("Canvas/PosX/Value").text, "-3.25");
    EXPECT_FLOAT_EQ(store.GetFloat("rightDistance", 0), -3.25f);
}

}  // namespace
}  // namespace hl::test
