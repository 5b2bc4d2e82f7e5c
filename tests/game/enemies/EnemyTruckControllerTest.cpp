/*
 * Drives the truck set-piece through its run in stepped frames: hidden, shown by the crowd's
 * trigger, driving and skidding, releasing its riders, or being destroyed on the way. The fixture
 * loads the world and keeps the truck and its set-piece, so LoadTruck has to succeed before the
 * helpers that show the truck, hit it or read its colour. Contacts are made by calling the trigger
 * handlers directly, which leaves the clock under the test's control. What the truck does about
 * bullets and death depends on whether its riders are still aboard.
 */
#include <gtest/gtest.h>

#include <set>

#include "EnemyScene.h"
#include "game/combat/Bullet.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTruckController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace hl::test {
namespace {

// The game's truck set-piece at the origin; the crowd shows it through the set-piece's trigger.
class EnemyTruckControllerTest : public EnemyScene {
  protected:
    bool LoadTruck(float gameDifficulty = 1, float yaw = 0) {
        const std::string data = std::string(HORDELINE_SOURCE_DIR) + "/data/templates/";
        if (!LoadTemplates({data + "zombies.json", data + "setpieces.json"})) return false;
        // The bare spawner supplies the EnemySpawner::instance whose list is later checked to be
        // empty.
        if (!LoadEnemies(gameDifficulty, R"({"name": "Spawner", "position": [0, 0, 900],
              "components": {"EnemySpawner": {}}},
            {"name": "Set", "template": "ZombieTruck", "rotation": [0, )" +
                                             std::to_string(yaw) + ", 0]}"))
            return false;
        truck = scene.Find("Set/Truck")->GetComponent<EnemyTruckController>();
        set = scene.Find("Set");
        return true;
    }
    void ShowTruck() {
        CharacterParent::instance->OnTriggerEnter(
            *scene.Find("Set/Trigger")->GetComponent<Collider>());
        Step(2);  // the truck's first frame, then its riders
    }
    // A fresh bullet of the type entering the truck; true when the bullet was used up.
    bool Hit(int type) {
        GameObject& bullet = SpawnBullet(type);
        truck->OnTriggerEnter(*bullet.GetComponent<Collider>());
        return bullet.GetComponent<Bullet>()->isPooled;
    }
    // Reads child 0 of the truck. Riders are parented to the truck as well, so the body has to
    // stay its first child.
    Color BodyColor() {
        return truck->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->material()
            .color;
    }

    // A raw pointer, usable only while the set-piece exists; the ObjectRef below tests false once
    // the set-piece is destroyed.
    EnemyTruckController* truck = nullptr;
    ObjectRef<GameObject> set;
};

// Takes one grey level for all three channels. The tolerance is under one step of 1/255 (about
// 0.0039), so a neighbouring level fails.
void ExpectColor(const Color& c, int rgb) {
    const float v = static_cast<float>(rgb) / 255.0f;
    EXPECT_NEAR(c.r, v, 1e-3f);
    EXPECT_NEAR(c.g, v, 1e-3f);
    EXPECT_NEAR(c.b, v, 1e-3f);
}

// The set-piece placed along the world's z and, after a corner, along its x: the skid and the
// riders' facing turn with it.
TEST_F(EnemyTruckControllerTest, HiddenUntilTheCrowdsTriggerThenDrivesSkidsAndDropsItsRiders) {
    for (float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE("set-piece yaw " + std::to_string(yaw));
        // The framework runs SetUp once per test, so each yaw rebuilds the world by hand.
        TearDown();
        SetUp();
        ASSERT_TRUE(LoadTruck(1, yaw));
        const Quaternion along = math::Euler(Vector3(0, yaw, 0));
        // Turns set-piece coordinates into world ones; rotation is enough because the set-piece
        // stands at the origin. At yaw 90, (0, 0, 70) becomes (70, 0, 0).
        const auto world = [&](const Vector3& local) { return along * local; };
        StepSeconds(1);
        EXPECT_FALSE(truck->gameObject()->activeSelf());
        ShowTruck();
        ASSERT_TRUE(truck->gameObject()->activeSelf());
        ASSERT_EQ(truck->enemyList.size(), static_cast<size_t>(truck->spawnCount));
        for (const auto& ref : truck->enemyList) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->transform().parent(), truck->transform());
            EXPECT_FALSE(ref->GetComponent<Enemy>()->enabled());
            EXPECT_FALSE(ref->GetComponent<Collider>()->enabled());
            EXPECT_FALSE(ref->GetComponent<NavMeshAgent>()->enabled());
            EXPECT_NEAR(ref->transform().localPosition().y, 1, 1e-4f);
        }

        // ShowTruck already stepped two frames, so taking them off makes this 88 frames and the
        // times below count from the moment of showing: 90 frames, 1.5 s.
        StepSeconds(1.5f - 2.0f / 60);
        EXPECT_LT(glm::distance(truck->transform()->position(), world(Vector3(0, 0, 70))), 0.5f);
        StepSeconds(0.9f);  // 2.4 s
        EXPECT_FALSE(truck->leftTrail->emitting);
        StepSeconds(0.2f);
        EXPECT_TRUE(truck->leftTrail->emitting);
        EXPECT_TRUE(truck->rightTrail->emitting);
        StepSeconds(0.5f);  // 3.1 s: stopped, turning
        EXPECT_LT(glm::distance(truck->transform()->position(), world(Vector3(0, 0, 40))), 1e-3f);
        EXPECT_FALSE(truck->isSuicide);
        StepSeconds(0.7f);  // 3.8 s: settled and released
        ASSERT_TRUE(truck->isSuicide);
        // The truck comes to rest 120 degrees off the set-piece's heading; a dot product above
        // 0.9999 allows less than one degree of error.
        const Vector3 settled = world(math::Euler(Vector3(0, 120, 0)) * Vector3(0, 0, 1));
        EXPECT_GT(glm::dot(truck->transform()->forward(), settled), 0.9999f);

        StepSeconds(0.8f);  // the jump has landed
        std::vector<Vector3> landings;
        for (Transform* p : scene.Find("Set/Landings")->transform().children())
            landings.push_back(p->position());
        // Holds landing indices, so two riders at the same place add only one entry and the size
        // check below fails.
        std::set<size_t> taken;
        for (const auto& ref : truck->enemyList) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->transform().parent(), nullptr);
            for (size_t k = 0; k < landings.size(); ++k)
                if (glm::distance(ref->transform().position(), landings[k]) < 1.5f) taken.insert(k);
            Enemy& e = *ref->GetComponent<Enemy>();
            EXPECT_TRUE(e.enabled());
            EXPECT_TRUE(e.isMoving);
            EXPECT_FLOAT_EQ(e.speed, 9);
            // Riders run towards the set-piece's own -z, whatever way the truck has turned.
            EXPECT_GT(glm::dot(ref->transform().forward(), world(Vector3(0, 0, -1))), 0.9999f);
        }
        EXPECT_EQ(taken.size(), truck->enemyList.size());  // each on a landing place of its own
        // Riders run free of the main spawner: they do not count for the win.
        EXPECT_TRUE(EnemySpawner::instance->enemyList.empty());
    }
}

TEST_F(EnemyTruckControllerTest, LifeFiftyOverTheDifficultyWithGrenadesWorthFour) {
    struct Case {
        int bulletType;
        float difficulty;
        int hitsSurvived;
    };
    // A grenade takes 4 of the 50 life: 12 hits make 48 and the 13th kills. Types 0 and 9 take 1,
    // so the 50th kills; at difficulty 2 it is the 100th.
    for (Case c : {Case{0, 1, 49}, Case{9, 1, 49}, Case{5, 1, 12}, Case{0, 2, 99}}) {
        SCOPED_TRACE("type " + std::to_string(c.bulletType) + ", difficulty " +
                     std::to_string(c.difficulty));
        TearDown();
        SetUp();
        ASSERT_TRUE(LoadTruck(c.difficulty));
        ShowTruck();
        // No frame passes between hits, so the truck cannot reach the release, after which bullets
        // stop counting.
        for (int i = 0; i < c.hitsSurvived; ++i) {
            Hit(c.bulletType);
            ASSERT_FALSE(truck->isDie) << "hit " << i + 1;
        }
        Hit(c.bulletType);
        EXPECT_TRUE(truck->isDie);
    }
}

TEST_F(EnemyTruckControllerTest, EveryHitFlashesTheBody) {
    ASSERT_TRUE(LoadTruck());
    ShowTruck();
    EXPECT_TRUE(Hit(0));
    ExpectColor(BodyColor(), 215);
    // With no second hit the colour goes back to normal after three frames and is tinted again
    // three later, so the flash blinks.
    Step(3);
    ExpectColor(BodyColor(), 255);
    Step(3);
    ExpectColor(BodyColor(), 215);
}

TEST_F(EnemyTruckControllerTest, DestroyedOnTheRoadItStopsItsRidersDieAboardAndAllGoesLater) {
    ASSERT_TRUE(LoadTruck());
    ShowTruck();
    StepSeconds(1);
    truck->Die();
    const Vector3 stopped = truck->transform()->position();
    ASSERT_TRUE(truck->isDie);
    EXPECT_TRUE(truck->explosionParticle->isPlaying());
    ExpectColor(BodyColor(), 51);
    // Copied because the truck's own list goes away with the set-piece, while these refs can still
    // be tested afterwards.
    std::vector<ObjectRef<GameObject>> riders = truck->enemyList;
    for (const auto& ref : riders) {
        ASSERT_TRUE(ref);
        EXPECT_TRUE(ref->GetComponent<Enemy>()->isDie);
        EXPECT_EQ(ref->transform().parent(), truck->transform());
    }
    EXPECT_FALSE(Hit(0));  // a wreck takes no more bullets

    StepSeconds(2);  // past the skid marks' time and the drive's end
    EXPECT_EQ(truck->transform()->position(), stopped);
    EXPECT_FALSE(truck->leftTrail->emitting);
    EXPECT_FALSE(truck->isSuicide);
    for (const auto& ref : riders) EXPECT_TRUE(ref->activeSelf());

    // Now 5.1 s after the death: the whole set-piece is gone, along with the riders that stayed
    // its children. The truck pointer must not be used from here on.
    StepSeconds(3.1f);
    EXPECT_FALSE(set);
    for (const auto& ref : riders) EXPECT_FALSE(ref);
}

TEST_F(EnemyTruckControllerTest, OnceItsRidersAreOffItCannotBeHurt) {
    ASSERT_TRUE(LoadTruck());
    ShowTruck();
    StepSeconds(4);
    ASSERT_TRUE(truck->isSuicide);
    // Sixty grenades would be worth 240 life, far beyond the 50 it has.
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(Hit(5));  // not even used up
    EXPECT_FLOAT_EQ(truck->life, 50);
    truck->Die();
    EXPECT_FALSE(truck->isDie);
    // Longer than the 5.1 s within which a destroyed truck is removed, so a set-piece still
    // present shows that the refused Die started no removal.
    StepSeconds(6);
    EXPECT_TRUE(set);
}

}  // namespace
}  // namespace hl::test
