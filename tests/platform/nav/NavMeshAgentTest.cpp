// Agents stepped by a real scene over a real Detour mesh.
#include "NavTestKit.h"
#include "platform/core/GameObject.h"

namespace hl::navtest {
namespace {

// Sends its agent to its parent every frame, as a crowd calls its members back together.
class ToParent : public Component {
  public:
    void Update() override {
        GetComponent<NavMeshAgent>()->SetDestination(transform()->parent()->position());
    }
};

// Moves its object along world +z (and +x) at a steady rate.
class Carrier : public Component {
  public:
    Vector3 velocity{0, 0, 2};
    void Update() override { transform()->Translate(velocity * Time::deltaTime); }
};

class NavMeshAgentTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        TypeRegistry::Get().Type<ToParent>("ToParent");
        TypeRegistry::Get().Type<Carrier>("Carrier");
        ASSERT_TRUE(World().Build({Ground(20, 60)})) << World().error();
    }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAtItsSpeed) {
    struct Case {
        const char* name;
        float acceleration;
        bool autoBraking;
        float extraSeconds;  // speeding up from rest and braking each cost speed / (2 a)
    };
    const Case cases[] = {
        {"instant", 1000, false, 0},
        {"accelerates and brakes", 8, true, 3.5f / 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = AddAgent({2, 0, -20});
        agent->acceleration = c.acceleration;
        agent->autoBraking = c.autoBraking;
        const Vector3 to{-2, 0, 20};
        agent->SetDestination(to);
        Step();
        ASSERT_TRUE(agent->hasPath);
        EXPECT_NEAR(agent->remainingDistance, Distance2D({2, 0, -20}, to), 0.1f);
        const float seconds = WalkUntilArrived(*agent, 30);
        EXPECT_FALSE(agent->hasPath);
        EXPECT_LT(Distance2D(agent->transform()->position(), to), 0.01f);
        EXPECT_NEAR(seconds, Distance2D({2, 0, -20}, to) / agent->speed + c.extraSeconds, 0.1f);
        // It turned to face where it went.
        const Vector3 f = agent->transform()->forward();
        EXPECT_GT(
            glm::dot(glm::normalize(Vector3(f.x, 0, f.z)), glm::normalize(to - Vector3(2, 0, -20))),
            0.99f);
        scene.DestroyImmediate(agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, OverlappingAgentsSeparateToTheSumOfTheirRadii) {
    struct Case {
        const char* name;
        Vector3 a, b;
    };
    const Case cases[] = {
        {"nearly overlapping", {0, 0, 0}, {0.1f, 0, 0.05f}},
        {"on the same spot", {3, 0, 3}, {3, 0, 3}},
        {"against the mesh edge", {9.5f, 0, -5}, {9.4f, 0, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = AddAgent(c.a);
        NavMeshAgent* b = AddAgent(c.b);
        a->radius = 0.5f;
        b->radius = 0.3f;
        Step(60);
        const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
        EXPECT_GE(Distance2D(pa, pb), 0.8f - 1e-3f);
        // Neither was pushed off the mesh.
        EXPECT_LE(std::fabs(pa.x), 9.5f + 1e-3f);
        EXPECT_LE(std::fabs(pb.x), 9.5f + 1e-3f);
        scene.DestroyImmediate(a->gameObject());
        scene.DestroyImmediate(b->gameObject());
    }
}

TEST_F(NavMeshAgentTest, DisabledAgentDoesNothingAndIsIgnored) {
    NavMeshAgent* idle = AddAgent({0, 0, 0});
    idle->SetDestination({0, 0, 10});
    idle->SetEnabled(false);
    NavMeshAgent* other = AddAgent({0.2f, 0, 0});
    Step(60);
    EXPECT_EQ(idle->transform()->position(), Vector3(0, 0, 0));
    EXPECT_FALSE(idle->hasPath);
    // The enabled one is not pushed by it.
    EXPECT_LT(Distance2D(other->transform()->position(), {0.2f, 0, 0}), 1e-3f);
    EXPECT_EQ(World().agentCount(), 1u);

    idle->SetEnabled(true);
    other->SetEnabled(false);
    idle->SetDestination({0, 0, 10});
    WalkUntilArrived(*idle, 10);
    EXPECT_LT(Distance2D(idle->transform()->position(), {0, 0, 10}), 0.01f);
}

TEST_F(NavMeshAgentTest, AgentUnderAMovingParentStillReachesItsDestination) {
    GameObject* crowd = scene.CreateGameObject("Crowd");
    crowd->transform().SetPosition({0, 0, -20});
    crowd->AddComponent<Carrier>();
    NavMeshAgent* member = AddAgent({3, 0, -20}, &crowd->transform());
    member->gameObject()->AddComponent<ToParent>();
    Step(90);
    // It has caught up with the parent, which kept moving all along.
    EXPECT_NEAR(crowd->transform().position().z, -20 + 2 * 1.5f, 0.05f);
    EXPECT_LT(Distance2D(member->transform()->position(), crowd->transform().position()), 0.05f);
    EXPECT_LT(glm::length(member->transform()->localPosition()), 0.05f);
}

TEST_F(NavMeshAgentTest, ParentCarryingAnAgentOffTheMeshLeavesItAtTheEdge) {
    GameObject* crowd = scene.CreateGameObject("Crowd");
    crowd->AddComponent<Carrier>()->velocity = {6, 0, 1};
    NavMeshAgent* member = AddAgent({0, 0, 0}, &crowd->transform());
    Step(120);  // the parent is 12 m to the side, past the 10 m half width
    const Vector3 p = member->transform()->position();
    EXPECT_NEAR(p.x, 9.5f, 0.05f);
    EXPECT_NEAR(p.z, 2.0f, 0.05f);  // still carried along the ground
}

TEST_F(NavMeshAgentTest, WalksAroundAnObstacle) {
    ExpectWalksAroundAWall();
}

TEST_F(NavMeshAgentTest, ResetPathStopsItAtOnce) {
    NavMeshAgent* agent = AddAgent({0, 0, -10});
    agent->SetDestination({0, 0, 10});
    Step(30);
    ASSERT_TRUE(agent->hasPath);
    agent->ResetPath();
    const Vector3 stopped = agent->transform()->position();
    Step(30);
    EXPECT_FALSE(agent->hasPath);
    EXPECT_EQ(agent->velocity, Vector3(0, 0, 0));
    EXPECT_LT(Distance2D(agent->transform()->position(), stopped), 1e-4f);
}

TEST_F(NavMeshAgentTest, DestinationsOffTheMeshAreSnappedOrRefused) {
    // 1 m past the side edge is moved onto the mesh, 0.5 m inside the edge.
    NavMeshAgent* near = AddAgent({0, 0, 0});
    near->SetDestination({11, 0, 4});
    Step();
    EXPECT_TRUE(near->hasPath);
    EXPECT_EQ(near->pathStatus, NavPathStatus::Complete);
    WalkUntilArrived(*near, 10);
    EXPECT_LT(Distance2D(near->transform()->position(), {9.5f, 0, 4}), 0.15f);

    // 50 m away is refused: no path, and the agent stays.
    NavMeshAgent* far = AddAgent({-5, 0, 0});
    far->SetDestination({-5, 0, 80});
    Step(30);
    EXPECT_FALSE(far->hasPath);
    EXPECT_EQ(far->pathStatus, NavPathStatus::Invalid);
    EXPECT_LT(Distance2D(far->transform()->position(), {-5, 0, 0}), 1e-4f);
}

}  // namespace
}  // namespace hl::navtest
