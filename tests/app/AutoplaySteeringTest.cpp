// The autoplay driver's aim: the best gate ahead, and around a hazard in the way.
#include <gtest/gtest.h>

#include <string>

#include "AutoplaySteering.h"
#include "game/crowd/CharacterParent.h"
#include "platform/ui/EventSystem.h"
#include "support/GameWorldFixture.h"

namespace hl::test {
namespace {

const char* const kTrack = R"({"objects": [
  {"name": "PathFollower", "children": [
    {"name": "CharacterParent", "components": {"CharacterParent": {
      "leftEdgeT": "PathFollower/LeftEdge", "rightEdgeT": "PathFollower/RightEdge"}}},
    {"name": "LeftEdge", "position": [-4, 0, 0]},
    {"name": "RightEdge", "position": [4, 0, 0]}]},
  {"name": "Gates", "position": [0, 0, 20],
   "components": {"DoorSystem": {"doors": ["Gates/Add_1", "Gates/Multiply_2"]}},
   "children": [
    {"name": "Add_1", "position": [-3, 0, 0], "components": {"BoxCollider": {"isTrigger": true}}},
    {"name": "Multiply_2", "position": [3, 0, 0], "components": {"BoxCollider": {"isTrigger": true}}}]},
  {"name": "Wall", "tag": "Obstacle", "position": [3, 0, 8],
   "components": {"BoxCollider": {"size": [2, 2, 2]}}}
]})";

// The track with the screen's touch panel, which turns a finger's drag into steering.
std::string WithTouchPanel(bool panel) {
    std::string scene = kTrack;
    const std::string canvas = std::string(R"(,
  {"name": "Canvas", "components": {"Canvas": {"referenceResolution": [1080, 1920]}},
   "children": [{"name": "TouchPanel", "components": {
     "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "Image": {"color": [1, 1, 1, 0]})") +
                               (panel ? R"(, "TouchPanel": {})" : "") + "}}]}";
    scene.insert(scene.rfind(']'), canvas);
    return scene;
}

class AutoplaySteeringTest : public GameWorldFixture {
  protected:
    // The track loaded and started, with a crowd of ten; null (and a failure) if it is not.
    CharacterParent* LoadCrowd(const std::string& text) {
        if (!Load(text)) {
            ADD_FAILURE() << "the track did not load";
            return nullptr;
        }
        Step();
        CharacterParent* crowd = CharacterParent::instance.get();
        EXPECT_NE(crowd, nullptr);
        if (crowd) crowd->characterCount = 10;
        return crowd;
    }
};

TEST_F(AutoplaySteeringTest, HeadsForTheBestGateAndAroundAHazardInItsLane) {
    CharacterParent* crowd = LoadCrowd(kTrack);
    ASSERT_NE(crowd, nullptr);
    AutoplaySteering steering;

    // The wall blocks the doubling gate's lane: the crowd passes it on the free side first.
    const float around = steering.Target(scene, *crowd);
    EXPECT_LT(around, 3 - 1 - 0.5f);
    EXPECT_GE(around, -4);

    // Once the wall is behind, the lane of "Multiply_2" is the aim again.
    scene.Find("Wall")->transform().SetPosition(Vector3(3, 0, -6));
    for (int i = 0; i < 40; ++i) steering.Target(scene, *crowd);  // hazards are looked up anew
    EXPECT_FLOAT_EQ(steering.Target(scene, *crowd), 3);

    // An empty crowd gains only from the gate that adds.
    crowd->characterCount = 0;
    EXPECT_FLOAT_EQ(steering.Target(scene, *crowd), -3);
}

TEST_F(AutoplaySteeringTest, SeesHazardsShownMadeAndDestroyedSinceItLastLooked) {
    CharacterParent* crowd = LoadCrowd(kTrack);
    ASSERT_NE(crowd, nullptr);
    AutoplaySteering steering;
    GameObject* wall = scene.Find("Wall");
    wall->SetActive(false);
    EXPECT_FLOAT_EQ(steering.Target(scene, *crowd), 3);
    // Hidden when it looked, shown now: dodged at once.
    wall->SetActive(true);
    EXPECT_LT(steering.Target(scene, *crowd), 2);

    // A copy made after the look stands in for the destroyed wall once hazards are looked up
    // again; with both gone the lane is free.
    GameObject* copy = scene.Instantiate(*wall);
    scene.DestroyImmediate(wall);
    for (int i = 0; i < 10; ++i) steering.Target(scene, *crowd);
    EXPECT_LT(steering.Target(scene, *crowd), 2);
    scene.DestroyImmediate(copy);
    EXPECT_FLOAT_EQ(steering.Target(scene, *crowd), 3);
}

TEST_F(AutoplaySteeringTest, SteersWithAFingerOnTheTouchPanelAsAPlayerDoes) {
    for (const bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "with the touch panel" : "without it");
        CharacterParent* crowd = LoadCrowd(WithTouchPanel(panel));
        ASSERT_NE(crowd, nullptr);
        crowd->isMoving = true;
        scene.Find("Wall")->transform().SetPosition(Vector3(3, 0, -6));  // out of the way
        AutoplaySteering steering;
        for (int i = 0; i < 120; ++i) {
            steering.Steer(scene, *crowd);
            Step();
        }
        // Towards "Multiply_2" at x = 3 only when the drag reaches the panel.
        const float x = crowd->transform()->localPosition().x;
        if (panel)
            EXPECT_GT(x, 1.0f);
        else
            EXPECT_FLOAT_EQ(x, 0.0f);
        steering.Release(scene);
        Step();
        EXPECT_FALSE(scene.System<EventSystem>().pointerHeld());
    }
}

}  // namespace
}  // namespace hl::test
