// A panel's elements popping in one after another when the panel is first shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/core/Time.h"
#include "support/SceneFixture.h"

namespace hl::test {
namespace {

class SuccessPanelAnimationsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
    }
    void TearDown() override {
        Time::timeScale = 1;
        SceneFixture::TearDown();
    }
    // A hidden panel animating `elements` of its three children A, B, C.
    void LoadPanel(const std::string& elements) {
        ASSERT_TRUE(Load(R"({"objects": [{"name": "Panel", "active": false, "components": {
            "SuccessPanelAnimations": {"transformsToAnimate": [)" +
                         elements + R"(]}},
            "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})"));
        Step();
    }
    float Scale(const char* name) {
        return scene.Find(std::string("Panel/") + name)->transform().localScale().x;
    }
    void Show() { scene.Find("Panel")->SetActive(true); }
};

TEST_F(SuccessPanelAnimationsTest, ElementsStartGrowingAnEighthOfASecondApartOnFirstShow) {
    LoadPanel(R"("Panel/A", "Panel/B", "Panel/C")");
    Step(30);  // nothing happens while the panel is hidden
    EXPECT_EQ(Scale("A"), 1.0f);
    Show();
    Step();  // the first frame: all at zero, A starts
    EXPECT_GT(Scale("A"), 0.0f);
    EXPECT_EQ(Scale("B"), 0.0f);
    EXPECT_EQ(Scale("C"), 0.0f);
    Step(6);  // 0.1 s after the first frame
    EXPECT_EQ(Scale("B"), 0.0f);
    Step(2);  // 0.133 s
    EXPECT_GT(Scale("B"), 0.0f);
    EXPECT_EQ(Scale("C"), 0.0f);
    Step(8);  // 0.267 s
    EXPECT_GT(Scale("C"), 0.0f);
    Step(20);  // 0.6 s: A full after 0.4 s, C only at 0.27 + 0.4 s
    EXPECT_FLOAT_EQ(Scale("A"), 1.0f);
    EXPECT_NE(Scale("C"), 1.0f);
    Step(24);
    EXPECT_FLOAT_EQ(Scale("B"), 1.0f);
    EXPECT_FLOAT_EQ(Scale("C"), 1.0f);

    // Only once per creation: showing the panel again changes nothing.
    scene.Find("Panel")->SetActive(false);
    Show();
    Step();
    EXPECT_FLOAT_EQ(Scale("A"), 1.0f);
}

TEST_F(SuccessPanelAnimationsTest, TheSpacingIsRealTime) {
    LoadPanel(R"("Panel/A", "Panel/B")");
    Time::timeScale = 0.25f;
    Show();
    Step(9);  // 0.133 s of real time after the first frame
    EXPECT_GT(Scale("B"), 0.0f);
}

TEST_F(SuccessPanelAnimationsTest, AnEmptyListChangesNothing) {
    LoadPanel("");
    Show();
    Step(30);
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(Scale(name), 1.0f);
}

TEST_F(SuccessPanelAnimationsTest, APanelHiddenMidwayShowsEveryElementWhenItComesBack) {
    LoadPanel(R"("Panel/A", "Panel/B", "Panel/C")");
    Show();
    Step(2);
    scene.Find("Panel")->SetActive(false);
    Step(60);
    Show();
    Step(30);
    for (const char* name : {"A", "B", "C"}) EXPECT_FLOAT_EQ(Scale(name), 1.0f) << name;
}

}  // namespace
}  // namespace hl::test
