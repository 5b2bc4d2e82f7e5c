/*
 * Flies real bullets through a stepped scene and checks how long they live, what they hit and
 * which pool they end in. A test loads the combat scene, spawns a bullet by name and steps time;
 * HitTarget boxes report hits through SpawnExplosion, as do direct calls in the tests. A bullet
 * that is done turns inactive and goes into the pool for its type, and explosions have a pool of
 * their own. Timing is checked by stepping to just before a deadline and then just past it.
 */
#include <gtest/gtest.h>

#include "CombatScene.h"
#include "game/combat/Bullet.h"
#include "game/combat/ExplosionPooler.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/render/TrailRenderer.h"

namespace hl::test {
namespace {

// Stands in for a zombie: reports every bullet that enters it, as zombies do.
class HitTarget final : public Component {
  public:
    int hits = 0;
    // The target drives the hit: it counts the bullet and then calls SpawnExplosion on it, and the
    // bullet decides whether to fly on or stop. Colliders without a Bullet are ignored.
    void OnTriggerEnter(Collider& other) override {
        if (auto* b = other.gameObject()->GetComponent<Bullet>()) {
            ++hits;
            b->SpawnExplosion();
        }
    }
};

class BulletTest : public CombatScene {
  protected:
    // The base set-up comes first. The type is registered before a test loads its scene, because
    // the JSON from Target names the component as TestHitTarget.
    void SetUp() override {
        CombatScene::SetUp();
        TypeRegistry::Get().Type<HitTarget>("TestHitTarget").Field("hits", &HitTarget::hits);
    }
    // Builds the JSON for one trigger box standing from y = 0 to 2 and 0.5 deep, so a target at z
    // = 5 is entered from 4.75 on. The entries carry no separating comma; callers that join
    // several add it.
    static std::string Target(const std::string& name, float z, float width = 1) {
        return R"({"name": ")" + name + R"(", "layer": "Enemy", "position": [0, 1, )" +
               std::to_string(z) + R"(], "components": {"BoxCollider": {"isTrigger": true, )" +
               R"("size": [)" + std::to_string(width) + R"(, 2, 0.5]}, "TestHitTarget": {}}})";
    }
    int Hits(const char* name) { return scene.Find(name)->GetComponent<HitTarget>()->hits; }
    // The number of bullets of this type waiting for reuse; those in flight aren't in it.
    size_t Pooled(int type) { return pool().bulletPool[type].size(); }
};

struct LifeCase {
    int type;
    float life;   // [s]
    float speed;  // [wu/s] along its forward; 0: launched, not driven
};

TEST_F(BulletTest, EachTypeFliesAtItsSpeedAndReturnsAtTheEndOfItsLife) {
    ASSERT_TRUE(LoadCombat());
    const LifeCase cases[] = {{0, 3, 30}, {1, 3, 30}, {2, 3, 30}, {3, 3, 30}, {4, 3, 30},
                              {5, 4, 0},  {6, 3, 30}, {7, 3, 30}, {8, 3, 30}, {9, 3, 85}};
    for (const LifeCase& c : cases) {
        SCOPED_TRACE("bullet type " + std::to_string(c.type));
        // Facing +x: the speed must follow the bullet's own forward.
        GameObject* b = Spawn("Bullet" + std::to_string(c.type), Vector3(0, 50, 0),
                              math::Euler(Vector3(0, 90, 0)));
        ASSERT_NE(b, nullptr);
        // One second makes distance equal speed: type 9 should be near x = 85, give or take 4.25.
        // The quarter turn in yaw makes +x its forward, so z must stay near 0.
        StepSeconds(1);
        if (c.speed > 0) {
            EXPECT_NEAR(b->transform().position().x, c.speed * 1, c.speed * 0.05f);
            EXPECT_NEAR(b->transform().position().z, 0, 0.01f);
        }
        // Together with the first second this reaches 0.05 s before the end, 2.95 s for a life of
        // 3. The next 0.1 s crosses the end at 3.05 s.
        StepSeconds(c.life - 1 - 0.05f);
        EXPECT_TRUE(b->activeSelf()) << "still flying just before its life ends";
        StepSeconds(0.1f);
        EXPECT_FALSE(b->activeSelf());
        ASSERT_EQ(Pooled(c.type), 1u);
        EXPECT_EQ(pool().bulletPool[c.type][0].get(), b);
        EXPECT_TRUE(b->GetComponent<Bullet>()->isPooled);
        pool().bulletPool[c.type].clear();
    }
}

TEST_F(BulletTest, AReusedBulletStartsAFreshLife) {
    ASSERT_TRUE(LoadCombat());
    GameObject* b = Spawn("Bullet9", Vector3(0, 50, 0));
    Bullet& bullet = *b->GetComponent<Bullet>();
    // Two hits now and two after the wait leave a used-up counter and a life timer that had
    // already run 2 s. Both must be cleared when the bullet is taken again.
    bullet.SpawnExplosion();
    bullet.SpawnExplosion();
    StepSeconds(2);
    bullet.SpawnExplosion();
    bullet.SpawnExplosion();  // the fourth
    ASSERT_FALSE(b->activeSelf());
    EXPECT_EQ(pool().GetBullet(9), b);
    b->SetActive(true);
    EXPECT_EQ(bullet.destroyCounter, 0);
    EXPECT_FALSE(bullet.isPooled);
    // Now 4.9 s have passed since the first spawn, so a timer left over from the first life would
    // already have ended this one. The new life ends 3 s after the reactivation, between the two
    // checks.
    StepSeconds(2.9f);
    EXPECT_TRUE(b->activeSelf()) << "the old timer was stopped";
    StepSeconds(0.2f);
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(BulletTest, TheSniperPassesThroughThreeAndStopsAtTheFourthLeavingItsTrail) {
    ASSERT_TRUE(LoadCombat(Target("T1", 5) + "," + Target("T2", 10) + "," + Target("T3", 15) + "," +
                           Target("T4", 20) + "," + Target("T5", 25)));
    GameObject* b = Spawn("Bullet9", Vector3(0, 1, 0));
    ASSERT_EQ(b->transform().childCount(), 2u) << "its own model, then the trail clone";
    GameObject* trail = b->transform().GetChild(1)->gameObject();
    ASSERT_NE(trail->GetComponent<TrailRenderer>(), nullptr);
    // At 85 units a second the bullet could cover 42.5 units, well past T5 at 25. No hit there
    // means it was stopped, not that it ran out of time.
    StepSeconds(0.5f);
    EXPECT_EQ(Hits("T1"), 1);
    EXPECT_EQ(Hits("T2"), 1);
    EXPECT_EQ(Hits("T3"), 1);
    EXPECT_EQ(Hits("T4"), 1);
    EXPECT_EQ(Hits("T5"), 0) << "stopped at the fourth";
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(Pooled(9), 1u);
    // The trail stays where the bullet stopped, then goes.
    ObjectRef<GameObject> left(trail);
    // The reference turns false once the object is destroyed, so it must be tested before the raw
    // trail pointer is used again.
    ASSERT_TRUE(left) << "still there right after the hit";
    EXPECT_EQ(trail->transform().parent(), nullptr);
    EXPECT_NEAR(trail->transform().position().z, 20, 1.5f);
    EXPECT_FALSE(trail->GetComponent<TrailRenderer>()->emitting);
    // The fourth hit came at 20 / 85 s, about 0.27 s ago.
    StepSeconds(0.25f);
    EXPECT_TRUE(left) << "stays 0.6 s";
    // About 0.27 + 0.25 + 0.15 = 0.67 s after the fourth hit, past the trail's 0.6 s. The check
    // before it was at about 0.52 s.
    StepSeconds(0.15f);
    EXPECT_FALSE(left);
}

TEST_F(BulletTest, TwoHitsInOneStepPutTheBulletInItsPoolOnce) {
    // Two targets on the same spot: both meet the bullet in the same physics step.
    ASSERT_TRUE(LoadCombat(Target("A", 3) + "," + Target("B", 3)));
    GameObject* b = Spawn("Bullet6", Vector3(0, 1, 0));
    StepSeconds(0.3f);
    // Whether the second target also reports is left open. What must hold is a single pool entry
    // however many reports arrive, since a bullet listed twice could be handed out to two shots at
    // once.
    EXPECT_GE(Hits("A") + Hits("B"), 1);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(Pooled(6), 1u);
    // Reported twice by hand, then the old life timer's moment passes: still once.
    b->GetComponent<Bullet>()->SpawnExplosion();
    b->GetComponent<Bullet>()->SendToPool();
    // Reaches 3.8 s after the spawn, beyond the 3 s life, so a timer still running would have
    // shown itself as a second entry.
    StepSeconds(3.5f);
    EXPECT_EQ(Pooled(6), 1u);
    EXPECT_EQ(pool().bulletExplosionPool[6].size(), 1u) << "one explosion";
}

TEST_F(BulletTest, PlainTypesLeaveNoEffect) {
    ASSERT_TRUE(LoadCombat());
    for (int type : {0, 1, 3}) {
        GameObject* b = Spawn("Bullet" + std::to_string(type), Vector3(0, 5, 0));
        // Counted after the spawn, so the bullet is already included and an added effect would be
        // the difference. Pooling deactivates the bullet but leaves it in the scene.
        const size_t before = scene.objectCount();
        b->GetComponent<Bullet>()->SpawnExplosion();
        EXPECT_EQ(scene.objectCount(), before) << "type " << type;
        EXPECT_EQ(Pooled(type), 1u);
    }
}

TEST_F(BulletTest, AnExplosionFacesBackAndReturnsHalfASecondAfterEachShowing) {
    ASSERT_TRUE(LoadCombat());
    GameObject* b = Spawn("Bullet6", Vector3(2, 1, 7));
    b->GetComponent<Bullet>()->SpawnExplosion();
    GameObject* effect = scene.Find("Explosion6");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetComponent<ExplosionPooler>(), nullptr) << "added when missing";
    EXPECT_EQ(effect->GetComponent<ExplosionPooler>()->bulletType, 6);
    // The unrotated bullet flies towards +z, so an effect whose up axis points to -z faces back to
    // where the shot came from.
    const Vector3 up = effect->transform().up();
    EXPECT_NEAR(up.z, -1, 1e-4);
    EXPECT_NEAR(glm::length(effect->transform().position() - Vector3(2, 1, 7)), 0, 1e-4);
    StepSeconds(0.45f);
    EXPECT_TRUE(effect->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(effect->activeSelf());
    ASSERT_EQ(pool().bulletExplosionPool[6].size(), 1u);

    // Shown again by the next bullet of the type, at its place, for a fresh half second.
    StepSeconds(0.3f);
    // A second bullet, not the pooled one. Its hit must take the waiting effect out of the pool
    // and move it, rather than create another.
    GameObject* next = Spawn("Bullet6", Vector3(-3, 1, 4));
    next->GetComponent<Bullet>()->SpawnExplosion();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(pool().bulletExplosionPool[6].empty());
    EXPECT_NEAR(effect->transform().position().x, -3, 1e-4);
    // Reuse must not add a second pooler, which would bring a second timer with it.
    EXPECT_EQ(effect->GetComponents<ExplosionPooler>().size(), 1u);
    StepSeconds(0.45f);
    EXPECT_TRUE(effect->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(pool().GetBulletExplosion(4) == nullptr) << "only under its own type";
}

TEST_F(BulletTest, LavaBulletsExplodeOnTheGroundAndLeaveAShrinkingPatch) {
    ASSERT_TRUE(LoadCombat(
        R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],)"
        R"( "components": {"BoxCollider": {"size": [40, 1, 40]}}})"));
    // Lava bullets use gravity: this one drops onto the ground within the second.
    GameObject* b = Spawn("Bullet4", Vector3(1, 1.2f, 2));
    ObjectRef<GameObject> lava;
    // Stops at the step in which the patch first appears, so the waits below count from its
    // creation. Without a landing it gives up after 60 steps.
    for (int i = 0; i < 60 && !lava; ++i) {
        Step();
        lava = scene.Find("LavaGround");
    }
    ASSERT_TRUE(lava) << "it reached the ground";
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(Pooled(4), 1u);
    EXPECT_NE(scene.Find("Explosion4"), nullptr);
    EXPECT_NEAR(lava->transform().position().y, 0.2f, 1e-4);
    EXPECT_NEAR(lava->transform().position().x, b->transform().position().x, 1e-4);
    EXPECT_EQ(lava->transform().rotation(), math::Identity());
    // The checks fall at 0.95 s, still full size; at 1.15 s, shrinking; and at 1.35 s, gone.
    StepSeconds(0.95f);
    EXPECT_NEAR(lava->transform().localScale().x, 1.6f, 1e-4) << "stays a second";
    StepSeconds(0.2f);
    EXPECT_LT(lava->transform().localScale().x, 1.6f);
    StepSeconds(0.2f);
    EXPECT_FALSE(lava) << "gone after 1.3 s";
}

TEST_F(BulletTest, AGrenadeThatLandsDoesNotExplode) {
    ASSERT_TRUE(LoadCombat(
        R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],)"
        R"( "components": {"BoxCollider": {"size": [200, 1, 200]}}})"));
    GameObject* g = Spawn("Bullet5", Vector3(0, 1, 0));
    StepSeconds(0.2f);
    EXPECT_GT(g->transform().position().z, 1.5f) << "launched forward";
    // Brings the total to 3.9 s with the grenade still active; the last 0.2 s takes it past 4 s.
    // Looking for the explosion both before and after shows that neither the landing nor the end
    // of its life sets one off.
    StepSeconds(3.7f);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(scene.Find("Explosion5"), nullptr);
    StepSeconds(0.2f);
    EXPECT_FALSE(g->activeSelf()) << "back silently after 4 s";
    EXPECT_EQ(Pooled(5), 1u);
    EXPECT_EQ(scene.Find("Explosion5"), nullptr);
}

}  // namespace
}  // namespace hl::test
