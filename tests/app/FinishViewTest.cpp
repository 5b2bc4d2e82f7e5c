// In every shipped level, once the crowd has stopped at the finish, every zombie it fights dies
// where the player sees it, on every shape of screen: its whole body inside the camera's view,
// clear of the UI (the gold counter, the frame-rate line, the banner strip), and below the top
// fifth of the screen, where the track runs off into the distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LevelScreen.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hl::test {
namespace {

// [units] behind the crowd's stop that its fight reaches; zombies that die further back (in a
// trap the crowd passed) are not in it.
constexpr float kBehindFight = 8;
// [units] a zombie's feet, the middle of its body and its head, above its position.
constexpr float kFeet = 0.1f, kBody = 1, kHead = 1.8f;
// [share of the screen's height] no zombie of the fight dies with the middle of its body above
// this: the top fifth, where the track runs off into the distance.
constexpr float kHighest = 0.8f;

class FinishView : public LevelScreen, public ::testing::WithParamInterface<int> {};

// Why a zombie dying at `feet` is not seen on `s`, or "".
std::string Unseen(const ScreenNow& s, const Vector3& feet) {
    const ScreenRect whole{{0, 0}, s.size};
    const std::vector<ScreenRect> ui = LabelKeepClear(s.items, s.size, &s.banner);
    for (const float up : {kFeet, kBody, kHead}) {
        Vector2 at;
        if (!s.Project(feet + Vector3(0, up, 0), at) || !whole.Contains(at)) return "out of view";
        if (std::any_of(ui.begin(), ui.end(), [&](const ScreenRect& r) { return r.Contains(at); }))
            return "under the UI";
        if (up == kBody && at.y > kHighest * s.size.y) return "in the top fifth of the screen";
    }
    return "";
}

TEST_P(FinishView, EveryZombieOfTheFinishFightDiesInView) {
    LoadLevel(GetParam());
    bool stopped = false;
    Vector3 stopAt(0), stopForward(0, 0, 1);  // the crowd's place and heading when it stopped
    std::map<const Enemy*, bool> dead;  // every zombie seen since the stop: whether it is dead
    int deaths = 0;
    std::string problem;  // the first one seen
    const bool decided = PlayLevel([&] {
        const CharacterParent* crowd = CharacterParent::instance.get();
        if (!stopped) {
            stopped = crowd && !crowd->isMoving;
            if (!stopped) return;
            stopAt = crowd->transform()->position();
            stopForward = crowd->transform()->forward();
        }
        std::vector<Vector3> died;
        scene.ForEachObject([&](GameObject& go) {
            const Enemy* e = go.GetComponent<Enemy>();
            if (!e || !go.activeInHierarchy()) return;
            const auto [it, added] = dead.try_emplace(e, e->isDie);
            const Vector3 at = go.transform().position();
            const bool inFight = glm::dot(at - stopAt, stopForward) > -kBehindFight;
            if (!it->second && e->isDie && inFight) died.push_back(at);
            it->second = e->isDie;
        });
        deaths += static_cast<int>(died.size());
        if (died.empty() || !problem.empty()) return;
        for (const ScreenShape& shape : kScreenShapes) {
            const ScreenNow s = Screen(shape.size);
            for (const Vector3& feet : died)
                if (const std::string why = Unseen(s, feet); !why.empty() && problem.empty())
                    problem = std::string(shape.name) + ": a zombie died " + why + ", " +
                              std::to_string(glm::dot(feet - stopAt, stopForward)) +
                              " units ahead of the crowd's stop";
        }
    });
    ASSERT_TRUE(decided) << "level " << GetParam() << " did not end";
    ASSERT_TRUE(stopped) << "the crowd never stopped at the finish";
    EXPECT_GT(deaths, 0) << "no fight at the finish";
    EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FinishView, ::testing::Range(1, 16));

}  // namespace
}  // namespace hl::test
