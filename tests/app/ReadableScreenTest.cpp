// Over whole autoplayed levels, on every shape of screen, the texts of the screen in play never
// lie over one another (the level label, the gold counter, the gates' labels, the crowd's count
// and the frame-rate line), the count stays wholly on screen while the crowd runs, and every
// gate's label can be read for a while before the crowd reaches its gate.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LevelScreen.h"
#include "game/crowd/CharacterParent.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"

namespace hl::test {
namespace {

// [s] a gate's label must be seen whole for, before the crowd reaches the gate. The least today
// is 0.8 s: level 9 at 9:19.5, a group 5 units past a corner that shows at the top right, under
// the gold counter, as the camera turns.
constexpr float kGateReadTime = 0.75f;

struct Shown {
    std::string what;
    ScreenRect rect;
};

std::string Describe(const ScreenRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.min.x, r.min.y, r.size.x, r.size.y);
    return text;
}

class ReadableScreen : public LevelScreen, public ::testing::WithParamInterface<int> {};

TEST_P(ReadableScreen, TextsInPlayNeverOverlapTheCountStaysOnScreenAndGatesReadInTime) {
    LoadLevel(GetParam());
    // Per shape, the frames each gate's label was seen whole before its gate was reached.
    std::map<std::string, std::map<const GameObject*, int>> seen;
    std::vector<const GameObject*> gates;
    std::string problem;  // the first one seen
    int frame = 0;
    const bool decided = PlayLevel([&] {
        ++frame;
        if (!problem.empty()) return;
        const CharacterParent* crowd = CharacterParent::instance.get();
        for (const ScreenShape& shape : kScreenShapes) {
            const ScreenNow s = Screen(shape.size);
            const ScreenRect whole{{0, 0}, s.size};
            const std::string at = std::string(shape.name) + ", frame " + std::to_string(frame);
            std::vector<Shown> texts;
            if (const ScreenItem* level =
                    s.Item("Canvas/PanelGame/LevelTextParent/LevelText", ScreenItem::Kind::Text))
                texts.push_back({"the level label", level->rect});
            texts.push_back({"the gold counter", s.Around("Canvas/GoldCounter")});
            if (const ScreenItem* fps = s.Item("FPSDisplay/Label", ScreenItem::Kind::Text))
                texts.push_back({"the frame-rate line", fps->rect});
            const PlacedLabel* count = nullptr;
            for (const PlacedLabel& l : s.labels) {
                const bool isCount = crowd && l.mesh == crowd->countText.get();
                if (isCount) count = &l;
                texts.push_back(
                    {isCount ? "the crowd count" : "the label of " + l.object->Path(), l.rect});
                if (l.object->CompareTag("Door") && l.rect.Inside(whole)) {
                    const Collider* c = l.object->GetComponent<Collider>();
                    if (c && c->enabled()) ++seen[shape.name][l.object];
                }
            }
            for (size_t i = 0; i < texts.size() && problem.empty(); ++i)
                for (size_t j = i + 1; j < texts.size() && problem.empty(); ++j)
                    if (texts[i].rect.Overlaps(texts[j].rect))
                        problem = at + ": " + texts[i].what + " " + Describe(texts[i].rect) +
                                  " lies over " + texts[j].what + " " + Describe(texts[j].rect);
            if (problem.empty() && crowd && crowd->isMoving && !count)
                problem = at + ": the crowd count is not drawn";
            if (problem.empty() && count && !count->rect.Inside(whole))
                problem = at + ": the crowd count " + Describe(count->rect) + " is cut off";
        }
        if (gates.empty())
            scene.ForEachObject([&](GameObject& go) {
                if (go.CompareTag("Door") && go.GetComponent<TextMesh>()) gates.push_back(&go);
            });
    });
    ASSERT_TRUE(decided) << "level " << GetParam() << " did not end";
    EXPECT_EQ(problem, "");
    for (const ScreenShape& shape : kScreenShapes)
        for (const GameObject* gate : gates) {
            const Collider* c = gate->GetComponent<Collider>();
            if (!c || c->enabled()) continue;  // never reached
            const float seconds = static_cast<float>(seen[shape.name][gate]) / 60.0f;
            EXPECT_GE(seconds, kGateReadTime)
                << shape.name << ": the label of " << gate->Path() << " was seen whole for only "
                << seconds << " s before the crowd reached it";
        }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ReadableScreen, ::testing::Range(1, 16));

}  // namespace
}  // namespace hl::test
