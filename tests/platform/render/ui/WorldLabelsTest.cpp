// Where the world's labels go: a label kept on screen comes inside the view and out of the UI
// and is never left out; any other label that the screen's edge would cut, or that would lie
// over the UI, a kept label or a nearer label, is left out for the frame.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "UiFonts.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextMesh.h"
#include "platform/render/ui/WorldLabels.h"
#include "platform/ui/UiTestKit.h"

namespace hl::uitest {
namespace {

class WorldLabelsTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderTypes(TypeRegistry::Get());
    }
    // Looking down +z from the origin.
    std::vector<PlacedLabel> Place(const std::vector<ScreenRect>& keepClear = {}) {
        const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
        const glm::mat4 proj =
            glm::perspectiveLH_NO(glm::radians(60.0f), screen.x / screen.y, 0.3f, 1000.0f);
        return PlaceWorldLabels(scene, proj * view, screen, Fonts(), keepClear);
    }
    static const PlacedLabel* Named(const std::vector<PlacedLabel>& labels, const char* name) {
        for (const PlacedLabel& l : labels)
            if (l.object->name == name) return &l;
        return nullptr;
    }
    const Vector2 screen{540, 960};
};

TEST_F(WorldLabelsTest, AKeptLabelComesIntoViewBelowTheUiAndNoLabelLiesOverIt) {
    // "Count" stands far above the view; "Gate" would sit where it is brought down to.
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Count", "position": [0, 30, 10], "components": {"TextMesh": {"text": "211",
         "keepOnScreen": true}}},
      {"name": "Gate", "position": [0, 0, 20], "components": {"TextMesh": {"text": "x2",
         "offset": [0, 8.66, 0]}}}]})"));
    const ScreenRect top{{0, 880}, {540, 80}};  // a strip of UI along the top
    const std::vector<PlacedLabel> labels = Place({top});
    const PlacedLabel* count = Named(labels, "Count");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->onTop);
    EXPECT_TRUE(count->rect.Inside(ScreenRect{{0, 0}, screen}));
    EXPECT_FALSE(count->rect.Overlaps(top));
    EXPECT_LE(count->pixelHeight, 0.06f * screen.y + 1e-3f);
    EXPECT_EQ(Named(labels, "Gate"), nullptr) << "it would lie over the count";

    // Without the count the gate's label shows, centred at its offset in its object's space.
    Get("Count")->SetActive(false);
    const std::vector<PlacedLabel> alone = Place({top});
    ASSERT_EQ(alone.size(), 1u);
    const float tan30 = std::tan(glm::radians(30.0f));
    EXPECT_NEAR(alone[0].at.y, screen.y * 0.5f * (1 + 8.66f / (20 * tan30)), 1);
    EXPECT_FALSE(alone[0].onTop);
}

TEST_F(WorldLabelsTest, OfTwoLabelsOverEachOtherTheNearerStaysAndNoneStaysUnderTheUi) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Far", "position": [0.2, 0, 30], "components": {"TextMesh": {"text": "88"}}},
      {"name": "Near", "position": [0, 0, 10], "components": {"TextMesh": {"text": "88"}}},
      {"name": "Aside", "position": [-2.2, 0, 10], "components": {"TextMesh": {"text": "7"}}}]})"));
    const std::vector<PlacedLabel> labels = Place();
    EXPECT_NE(Named(labels, "Near"), nullptr);
    EXPECT_EQ(Named(labels, "Far"), nullptr);
    ASSERT_NE(Named(labels, "Aside"), nullptr);

    // One that the screen's edge would cut is left out.
    Get("Aside")->transform().SetPosition(Vector3(-3.2f, 0, 10));
    EXPECT_EQ(Named(Place(), "Aside"), nullptr);
    Get("Aside")->transform().SetPosition(Vector3(-2.2f, 0, 10));

    // A panel over the middle of the screen leaves out what is under it, nothing else.
    const ScreenRect panel{{200, 380}, {140, 200}};
    const std::vector<PlacedLabel> under = Place({panel});
    EXPECT_EQ(Named(under, "Near"), nullptr);
    EXPECT_EQ(Named(under, "Far"), nullptr);
    EXPECT_NE(Named(under, "Aside"), nullptr);
    for (const PlacedLabel& l : under) EXPECT_FALSE(l.rect.Overlaps(panel)) << l.object->name;
}

TEST_F(WorldLabelsTest, AKeptLabelOverAnEarlierOneRisesAboveIt) {
    // A change floating up from where the count stands, as a gate's "+10" does.
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Count", "position": [0, 0, 10], "components": {"TextMesh": {"text": "20",
         "keepOnScreen": true}}},
      {"name": "Change", "position": [0.3, 0.2, 10], "components": {"TextMesh": {"text": "+10",
         "keepOnScreen": true}}}]})"));
    const std::vector<PlacedLabel> labels = Place();
    const PlacedLabel* count = Named(labels, "Count");
    const PlacedLabel* change = Named(labels, "Change");
    ASSERT_TRUE(count && change);
    EXPECT_NEAR(count->at.y, screen.y * 0.5f, 1) << "the earlier one keeps its place";
    EXPECT_FALSE(change->rect.Overlaps(count->rect));
    EXPECT_GE(change->rect.min.y, count->rect.max().y);
}

}  // namespace
}  // namespace hl::uitest
