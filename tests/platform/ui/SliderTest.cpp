/*
 * Drives a slider from code and from the pointer, and checks its value, its fill image and its
 * notifications. The counter on Target records both kinds of call: hits counts the fixed ones, and
 * values lists what the dynamic ones passed, so silent changes show up as gaps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace hl::uitest {
namespace {

// A whole-number slider 0..10 across the middle of the screen (x from 340 to 740), starting
// out of range in the file; its fixed call says "changed", its dynamic call gets the value.
constexpr const char* kScene = R"({"objects": [
  {"name": "C", "components": {"Canvas": {}}, "children": [
    {"name": "S", "components": {"RectTransform": {"sizeDelta": [400, 40]}, "Image": {},
       "Slider": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 42,
         "fillImage": "C/S/Fill",
         "onValueChanged": [{"object": "Target", "component": "UiCounter", "method": "Hit"}],
         "onValueChangedDynamic": [{"object": "Target", "component": "UiCounter", "method": "Take",
                                    "argument": 0}]}},
     "children": [{"name": "Fill", "components": {"RectTransform": {}, "Image": {
       "type": "Filled", "raycastTarget": false}}}]}]},
  {"name": "Target", "components": {"UiCounter": {}}}
]})";

class SliderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(Load(kScene));
        Step();
    }
    Slider& slider() { return Comp<Slider>("C/S"); }
    Counter& counter() { return Comp<Counter>("Target"); }
};

TEST_F(SliderTest, ValuesAreClampedAndEveryChangeNotifiesWithTheValue) {
    EXPECT_EQ(slider().value, 10) << "the file's value is brought into range quietly";
    EXPECT_EQ(counter().hits, 0);

    // From 10, the calls give 3, 3 again, 0, a silent 7, and 10. Three of them notify, and the
    // silent one leaves no entry.
    slider().SetValue(3.4f);
    slider().SetValue(2.6f);  // rounds to 3 again: no change
    slider().SetValue(-5);
    slider().SetValueWithoutNotify(7);
    slider().SetValue(99);
    EXPECT_EQ(slider().value, 10);
    EXPECT_EQ(counter().values, (std::vector<float>{3, 0, 10}));
    EXPECT_EQ(counter().hits, 3);
    EXPECT_FLOAT_EQ(Comp<Image>("C/S/Fill").fillAmount, 1);
}

TEST_F(SliderTest, PressingAndDraggingSetsTheValueFromThePointer) {
    // (440 - 340) / 400 of the range 0 to 10 is 2.5, and the half rounds up to 3.
    events().PointerDown({340 + 100, 960});  // a quarter: 2.5, rounded
    Step();
    EXPECT_EQ(slider().value, 3);
    events().PointerMove({340 + 360, 960});
    Step();
    EXPECT_EQ(slider().value, 9);
    // Far off the slider, the drag still belongs to it and the value stops at the maximum.
    events().PointerMove({2000, 960});
    events().PointerUp({2000, 960});
    Step();
    EXPECT_EQ(slider().value, 10);
    EXPECT_EQ(counter().values, (std::vector<float>{3, 9, 10}));
    EXPECT_FLOAT_EQ(Comp<Image>("C/S/Fill").fillAmount, 1);

    slider().interactable = false;
    // The left end would mean 0, so an unchanged 10 shows that the press was ignored.
    events().PointerDown({340, 960});
    events().PointerUp({340, 960});
    Step();
    EXPECT_EQ(slider().value, 10);
}

}  // namespace
}  // namespace hl::uitest
