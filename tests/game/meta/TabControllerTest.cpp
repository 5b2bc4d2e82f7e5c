// A pressed tab brought in front of its siblings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/meta/TabController.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace hl::test {
namespace {

// Loads three tabs under one controller and compares the order of the children after each press.
class TabControllerTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Has to come before the load, which creates the TabController by its type name.
        RegisterGameTypes(TypeRegistry::Get());
        // Each tab calls its group's controller with itself, as the shop's tab buttons do.
        ASSERT_TRUE(Load(R"({"objects": [{"name": "Tabs",
            "components": {"TabController": {"tabCount": 2}}, "children": [
            {"name": "Weapons", "components": {"Button": {"onClick": [{"object": "Tabs",
               "component": "TabController", "method": "SetTabFront", "argument": "Tabs/Weapons"}]}}},
            {"name": "Characters", "components": {"Button": {"onClick": [{"object": "Tabs",
               "component": "TabController", "method": "SetTabFront",
               "argument": "Tabs/Characters"}]}}},
            {"name": "Skins", "components": {"Button": {"onClick": [{"object": "Tabs",
               "component": "TabController", "method": "SetTabFront", "argument": "Tabs/Skins"}]}}}
            ]}]})"));
        Step();
    }
    // The children's names from first to last. Later siblings are drawn over earlier ones, so the
    // last name is the tab in front.
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        Transform& tabs = scene.Find("Tabs")->transform();
        for (size_t i = 0; i < tabs.childCount(); ++i)
            out.push_back(tabs.GetChild(i)->gameObject()->name);
        return out;
    }
    // Presses the button component directly, so the result does not depend on layout or on which
    // tab covers which.
    void Press(const std::string& tab) {
        scene.Find("Tabs/" + tab)->GetComponent<Button>()->Press();
    }
};

TEST_F(TabControllerTest, APressedTabGoesToTheFrontPositionAndTheFrontTabStays) {
    // The steps build on each other. Weapons goes from first to last, stays there when pressed
    // again, gives way to Characters, and then returns from the middle position; the tabs not
    // pressed keep their relative order.
    const struct {
        const char* press;
        std::vector<std::string> order;
    } steps[] = {
        {"Weapons", {"Characters", "Skins", "Weapons"}},
        {"Weapons", {"Characters", "Skins", "Weapons"}},
        {"Characters", {"Skins", "Weapons", "Characters"}},
        {"Weapons", {"Skins", "Characters", "Weapons"}},
    };
    // The order in which the scene lists the tabs, before any press.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Weapons", "Characters", "Skins"}));
    for (const auto& s : steps) {
        Press(s.press);
        EXPECT_EQ(Order(), s.order) << "after " << s.press;
    }
}

}  // namespace
}  // namespace hl::test
