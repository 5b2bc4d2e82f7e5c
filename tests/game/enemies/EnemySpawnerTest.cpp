#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"
#include "support/GameWorldFixture.h"

namespace hl::test {
namespace {

// --- the kind draw ---

struct DrawCase {
    float r;
    float ninja, bomber, boss, big;
    EnemyType kind;
};

class SpawnerKindDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(SpawnerKindDraw, ThresholdsAreTestedNinjaFirst) {
    const DrawCase& c = GetParam();
    EXPECT_EQ(EnemySpawner::DrawKind(c.r, c.ninja, c.bomber, c.boss, c.big), c.kind) << c.r;
}

INSTANTIATE_TEST_SUITE_P(Bands, SpawnerKindDraw,
                         ::testing::Values(
                             // Bands of 10/10/5/35/90 out of 150.
                             DrawCase{0, 10, 20, 25, 60, EnemyType::Ninja},
                             DrawCase{9.99f, 10, 20, 25, 60, EnemyType::Ninja},
                             DrawCase{10, 10, 20, 25, 60, EnemyType::Bomber},
                             DrawCase{19.99f, 10, 20, 25, 60, EnemyType::Bomber},
                             DrawCase{20, 10, 20, 25, 60, EnemyType::Boss},
                             DrawCase{25, 10, 20, 25, 60, EnemyType::Big},
                             DrawCase{59.99f, 10, 20, 25, 60, EnemyType::Big},
                             DrawCase{60, 10, 20, 25, 60, EnemyType::Normal},
                             DrawCase{150, 10, 20, 25, 60, EnemyType::Normal},
                             // A full draw is normal even with every threshold at 150.
                             DrawCase{150, 150, 150, 150, 150, EnemyType::Normal},
                             // A threshold not above the one before gives its kind nothing.
                             DrawCase{7, 10, 5, 25, 60, EnemyType::Ninja},
                             DrawCase{12, 10, 5, 25, 60, EnemyType::Boss},
                             DrawCase{30, 0, 0, 0, 0, EnemyType::Normal}));

// --- cap and wait by crowd size ---

struct PaceCase {
    int members;
    int maxEnemyCount;
    float rate;
    int cap;
    float wait;
};

class SpawnerPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(SpawnerPace, GrowsAboveEighteenMembersWithinClamps) {
    const PaceCase& c = GetParam();
    const EnemySpawner::SpawnPace pace = EnemySpawner::PaceFor(c.members, c.maxEnemyCount, c.rate);
    EXPECT_EQ(pace.cap, c.cap) << c.members << " members, max " << c.maxEnemyCount;
    EXPECT_NEAR(pace.wait, c.wait, 1e-5f) << c.members << " members";
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, SpawnerPace,
    ::testing::Values(PaceCase{0, 30, 1.2f, 30, 1.2f}, PaceCase{18, 30, 1.2f, 30, 1.2f},
                      PaceCase{19, 30, 1.2f, 28, 1.2f * 3 / 19},  // 28.5 truncated
                      PaceCase{19, 10, 1.0f, 20, 3.0f / 19},      // 9 clamped up
                      PaceCase{40, 30, 1.0f, 60, 3.0f / 40},
                      PaceCase{100, 30, 1.0f, 120, 0.03f},       // 150 clamped down
                      PaceCase{80, 30, 2.0f, 120, 6.0f / 80}));  // exactly 120

// --- the spawner in a scene ---

struct RecordingAnalytics final : AnalyticsService {
    std::vector<std::string> levels;
    void LevelEvent(LevelEventKind kind, int) override {
        levels.emplace_back(LevelEventKindName(kind));
    }
    void CustomEvent(const std::string&, int,
                     const std::vector<std::pair<std::string, int>>&) override {}
    void Transaction(const std::string&, int, int, int, const std::string&) override {}
    int Count(const std::string& kind) const {
        int n = 0;
        for (const std::string& k : levels) n += k == kind;
        return n;
    }
};

// Two spawners (the second hidden) in front of a crowd without members at the origin; the
// spawner's values come in as JSON members.
class SpawnerScene : public GameWorldFixture {
  protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        Services::Set set;
        set.analytics = &analytics;
        Services::Install(set);
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        Services::Uninstall();
    }

    void LoadSpawners(const std::string& values, float gameDifficulty = 1) {
        const std::string spawner = R"({"EnemySpawner": {)" + values + "}}";
        const std::string objects = R"(
          {"name": "GameManager", "components": {"GameManager": {}}},
          {"name": "Level", "components": {"LevelController": {
             "enemySpawners": ["Level/Spawner_0", "Level/Spawner_1"]}},
           "children": [
             {"name": "Spawner_0", "position": [0, 0, 40], "rotation": [0, 180, 0],
              "components": )" + spawner +
                                    R"(},
             {"name": "Spawner_1", "active": false, "position": [0, 0, 90],
              "rotation": [0, 180, 0], "components": )" +
                                    spawner + R"(}]})";
        ASSERT_TRUE(LoadWorld({}, gameDifficulty, objects));
    }

    EnemySpawner& first() { return *scene.Find("Level/Spawner_0")->GetComponent<EnemySpawner>(); }
    EnemySpawner& second() { return *scene.Find("Level/Spawner_1")->GetComponent<EnemySpawner>(); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    // A standing zombie placed by hand, through its first frame.
    GameObject* StandingZombie(const char* name, const Vector3& at) {
        GameObject* go = scene.Instantiate(*templates.Find(name), at, Quaternion(1, 0, 0, 0));
        go->GetComponent<Enemy>()->SetDefaults(3, 0, false, false);
        Step();
        return go;
    }

    RecordingAnalytics analytics;
};

constexpr const char* kTemplates =
    R"("enemyPrefabs": [{"template": "ZombieNormal"}, {"template": "ZombieBig"},
        {"template": "ZombieBoss"}, {"template": "ZombieBomber"}, {"template": "ZombieNinja"}],)";

TEST_F(SpawnerScene, ReleasesAtOnceAtItsRateUpToItsCapWhileAdvancing) {
    LoadSpawners(std::string(kTemplates) +
                 R"("enemySpawnRate": 0.5, "enemySpeed": 4, "maxEnemyCount": 3,
                    "enemyLifeCount": 5)");
    EnemySpawner& s = first();
    EXPECT_EQ(EnemySpawner::instance.get(), &s);
    s.StartSpawn();
    ASSERT_EQ(s.enemyList.size(), 1u);  // the first one in the same frame
    EXPECT_EQ(s.myEnemiesList.size(), 1u);
    const Enemy* e = s.enemyList[0]->GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->speed, 4);
    EXPECT_TRUE(e->isMoving);
    EXPECT_FLOAT_EQ(e->life, 5.0f * static_cast<float>(e->enemyLevel));
    const Vector3 at = s.enemyList[0]->transform().position();
    EXPECT_NEAR(at.z, 40, 1e-3f);
    EXPECT_LE(std::abs(at.x), 4.0f);

    StepSeconds(0.4f);
    EXPECT_EQ(s.enemyList.size(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(s.enemyList.size(), 2u);
    StepSeconds(3);
    EXPECT_EQ(s.enemyList.size(), 3u);  // the cap holds
    // Advancing along its facing (towards the crowd) at 5 u/s.
    EXPECT_NEAR(s.transform()->position().z, 40 - 5 * 3.6f, 0.2f);
}

TEST_F(SpawnerScene, AZombieReusedFromThePoolLosesItsSuicideFlag) {
    // Only normal zombies: everything goes to the first template.
    LoadSpawners(std::string(kTemplates) + R"("enemySpawnRate": 10, "maxEnemyCount": 5)");
    GameObject* pooled = StandingZombie("ZombieNormal", Vector3(0, 0, 200));
    Enemy* e = pooled->GetComponent<Enemy>();
    e->isSuicide = true;
    e->isPooled = true;
    pooled->SetActive(false);
    PoolController::instance->zombiePool[0].emplace_back(pooled);

    first().StartSpawn();
    ASSERT_EQ(first().enemyList.size(), 1u);
    EXPECT_EQ(first().enemyList[0].get(), pooled);
    EXPECT_TRUE(pooled->activeSelf());
    EXPECT_FALSE(e->isSuicide);
    EXPECT_FALSE(e->isDie);
}

// Every zombie fell before the finish (to the guns or a trap): the stop at the finish wins at
// once, since with spawning over no death would ever come.
TEST_F(SpawnerScene, ACrowdThatStopsWithNoZombieLeftWinsAtOnce) {
    LoadSpawners(std::string(kTemplates) + R"("enemySpawnRate": 0.2, "maxEnemyCount": 2)");
    EnemySpawner& s = first();
    CharacterParent::instance->isMoving = true;
    s.StartSpawn();
    StepSeconds(0.5f);
    std::vector<GameObject*> listed;
    for (auto& e : s.enemyList) listed.push_back(e);
    for (GameObject* go : listed) go->GetComponent<Enemy>()->Die();
    ASSERT_TRUE(s.enemyList.empty());
    CharacterParent::instance->isMoving = false;
    s.SetFinishSettings();
    EXPECT_TRUE(LevelController::instance->isSuccess);
}

// The level is won by the last listed zombie leaving after the crowd stopped, once.
TEST_F(SpawnerScene, WinsOnceWhenTheLastListedZombieGoesAfterTheCrowdStopped) {
    LoadSpawners(std::string(kTemplates) + R"("enemySpawnRate": 0.2, "maxEnemyCount": 3)");
    EnemySpawner& s = first();
    CharacterParent::instance->isMoving = true;
    s.StartSpawn();
    StepSeconds(1);
    ASSERT_EQ(s.enemyList.size(), 3u);

    // On the track: the list may empty, the level goes on.
    std::vector<GameObject*> listed;
    for (auto& e : s.enemyList) listed.push_back(e);
    for (GameObject* go : listed) s.RemoveEnemy(go);
    EXPECT_TRUE(s.enemyList.empty());
    EXPECT_FALSE(LevelController::instance->isSuccess);

    // The crowd reaches the finish: no more zombies, the living ones stay as corpses.
    StepSeconds(0.3f);
    ASSERT_FALSE(s.enemyList.empty());
    s.SetFinishSettings();
    CharacterParent::instance->isMoving = false;
    listed.clear();
    for (auto& e : s.enemyList) {
        listed.push_back(e);
        EXPECT_FALSE(e->GetComponent<Enemy>()->isPoolable);
    }
    StepSeconds(2);
    EXPECT_EQ(s.enemyList.size(), listed.size());

    // A zombie nobody listed (a set-piece's) dying now does not win: the list is not empty.
    GameObject* stray = StandingZombie("ZombieNormal", Vector3(0, 0, 300));
    s.RemoveEnemy(stray);
    EXPECT_FALSE(LevelController::instance->isSuccess);

    // Deaths report through the zombie itself; a second death or report changes nothing.
    for (size_t i = 0; i + 1 < listed.size(); ++i) listed[i]->GetComponent<Enemy>()->Die();
    EXPECT_FALSE(LevelController::instance->isSuccess);
    Enemy& last = *listed.back()->GetComponent<Enemy>();
    last.Die();
    EXPECT_TRUE(s.enemyList.empty());
    EXPECT_TRUE(LevelController::instance->isSuccess);
    last.Die();
    s.RemoveEnemy(stray);
    StepSeconds(1.5f);
    EXPECT_EQ(analytics.Count("completed"), 1);
    EXPECT_TRUE(listed.back()->activeSelf());  // a corpse, not pooled
}

TEST_F(SpawnerScene, ACornerHandsTheLivingZombiesToTheNextSpawnerBeforeItsOwn) {
    LoadSpawners(std::string(kTemplates) + R"("enemySpawnRate": 0.25, "maxEnemyCount": 10)");
    EnemySpawner& a = first();
    a.StartSpawn();
    StepSeconds(0.6f);
    const std::vector<ObjectRef<GameObject>> old = a.enemyList;
    ASSERT_EQ(old.size(), 3u);

    LevelController::instance->ChangeSpawner();
    EXPECT_FALSE(a.gameObject()->activeSelf());
    EnemySpawner& b = second();
    EXPECT_EQ(EnemySpawner::instance.get(), &b);
    ASSERT_EQ(b.enemyList.size(), 4u);  // the old three, then its own first
    for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(b.enemyList[i].get(), old[i].get());
    EXPECT_EQ(b.myEnemiesList.size(), 1u);
    EXPECT_TRUE(b.isMove);

    // A zombie of the old list now reports to the new spawner.
    b.RemoveEnemy(old[0]);
    EXPECT_EQ(b.enemyList.size(), 3u);
}

TEST_F(SpawnerScene, AZombieFromACollectableIsAdoptedRunningAtOnceAndBlocksTheWin) {
    LoadSpawners(R"("enemySpeed": 6, "enemyLifeCount": 4)");
    EnemySpawner& s = first();
    GameObject* go = scene.Instantiate(*templates.Find("ZombieNormal"), Vector3(3, 0, 20),
                                       Quaternion(1, 0, 0, 0));
    s.AddCollectableEnemy(go);
    const Enemy& e = *go->GetComponent<Enemy>();
    EXPECT_TRUE(e.isMoving);
    EXPECT_FLOAT_EQ(e.speed, 6);
    EXPECT_FLOAT_EQ(e.life, 4.0f * static_cast<float>(e.enemyLevel));
    EXPECT_NEAR(glm::dot(go->transform().forward(), Vector3(0, 0, -1)), 1, 1e-4f);  // spawner's
    EXPECT_EQ(s.enemyList.size(), 1u);
    EXPECT_EQ(s.myEnemiesList.size(), 1u);

    CharacterParent::instance->isMoving = false;
    s.RemoveEnemy(nullptr);  // some other death: the adopted zombie still lives
    EXPECT_FALSE(LevelController::instance->isSuccess);
    s.RemoveEnemy(go);
    EXPECT_TRUE(LevelController::instance->isSuccess);
}

TEST_F(SpawnerScene, ALossFreezesTheZombiesOfTheShownSpawnerAndHidesIt) {
    LoadSpawners(std::string(kTemplates) + R"("enemySpawnRate": 0.25, "maxEnemyCount": 10)");
    first().StartSpawn();
    StepSeconds(0.6f);
    const std::vector<ObjectRef<GameObject>> listed = first().enemyList;
    LevelController::instance->LevelFail();
    EXPECT_FALSE(first().gameObject()->activeSelf());
    EXPECT_FALSE(second().gameObject()->activeSelf());
    for (const auto& go : listed) EXPECT_TRUE(go->GetComponent<Enemy>()->isFinished);
}

// --- the distance control ---

struct DistanceCase {
    const char* what;
    int members;
    std::vector<float> distances;  // listed zombies, in list order, straight ahead of the crowd
    float speed;                   // base speed set, at gameDifficulty 2
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.what;
}

class SpawnerDistance : public SpawnerScene, public ::testing::WithParamInterface<DistanceCase> {};

// The first of the leading zombies within k + 12.5 of the crowd decides, k = members / 6.
TEST_P(SpawnerDistance, LeadingZombiesSetOneBaseSpeed) {
    const DistanceCase& c = GetParam();
    // No templates: this spawner releases nothing itself.
    LoadSpawners(R"("enemySpeed": 3)", 2);
    CharacterParent::instance->characterCount = c.members;
    std::vector<ObjectRef<GameObject>> zombies;
    for (float d : c.distances)
        zombies.emplace_back(StandingZombie("ZombieNormal", Vector3(0, 0, d)));
    GameObject* bomber = StandingZombie("ZombieBomber", Vector3(5, 0, 400));
    GameObject* ninja = StandingZombie("ZombieNinja", Vector3(-5, 0, 400));
    zombies.emplace_back(bomber);
    zombies.emplace_back(ninja);
    EnemySpawner& s = first();
    s.AddOldEnemies(zombies);
    s.StartSpawn();
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(zombies[0]->GetComponent<Enemy>()->speed, 0);  // no pass before 1 s
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(s.enemySpeed, c.speed);
    EXPECT_FLOAT_EQ(zombies[0]->GetComponent<Enemy>()->speed, c.speed);
    EXPECT_FLOAT_EQ(bomber->GetComponent<Enemy>()->speed, c.speed * 1.25f);
    EXPECT_FLOAT_EQ(ninja->GetComponent<Enemy>()->speed, c.speed * 1.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, SpawnerDistance,
    ::testing::Values(DistanceCase{"close", 12, {10.5f}, 12}, DistanceCase{"near", 12, {12}, 14},
                      DistanceCase{"within_k_plus_12_5", 12, {14}, 16},
                      DistanceCase{"far_passed_over_next_decides", 12, {15, 10}, 12},
                      DistanceCase{"none_close", 12, {30, 40}, 18},
                      DistanceCase{"bigger_crowd_reaches_further", 60, {20}, 14},
                      // Only the first 15 entries are measured.
                      DistanceCase{"sixteenth_not_measured",
                                   0,
                                   {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 5},
                                   18}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hl::test
