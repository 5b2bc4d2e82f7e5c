/*
 * Samples the computed poses of both bodies at chosen times and checks their geometry with
 * tolerances instead of stored reference poses. Pose collects the part matrices for a body, a
 * state and a time; Distance reduces two such lists to the largest movement between them, and
 * Origin reads where one part sits. The tests rely on the order of the parts, with the head at
 * index 1 and the right arm at index 2. BodyCarry is checked against the same poses, so that
 * attached things and limbs cannot drift apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameArtFixture.h"
#include "platform/render/art/BodyPose.h"
#include "platform/render/art/MeshLibrary.h"

namespace hl {
namespace {

using BodyAnimation = test::GameArtTest;

// The tests that loop over every state take their names from here, so a new state is covered only
// once it is added.
const char* const kStates[] = {"isRun",      "isIdle", "isDie",       "isThrow",   "isShuriken",
                               "isIdleFire", "isFall", "isSwordDash", "isSuicide", "isShield"};
const char* const kBodies[] = {"Character", "Zombie"};

// A null from gives the pure pose of the state; otherwise the pose is blended from the state and
// time it names.
std::vector<PartPose> Pose(const char* body, std::string_view state, float t,
                           const PoseFrom* from = nullptr) {
    std::vector<PartPose> parts;
    PoseBody(body, state, t, parts, from);
    return parts;
}

// The largest distance any corner of any part's bounds moves between two poses.
float Distance(const std::vector<PartPose>& a, const std::vector<PartPose>& b) {
    // A function that returns a value cannot use ASSERT, so the loop below stops at the shorter
    // list by itself.
    EXPECT_EQ(a.size(), b.size());
    float worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The eight corners of a fixed 0.6 by 1.2 by 0.6 box stand in for each mesh. Corners also
        // reveal a part that turns on the spot, which its origin alone would not.
        for (float x : {-0.3f, 0.3f})
            for (float y : {-0.6f, 0.6f})
                for (float z : {-0.3f, 0.3f}) {
                    const Vector4 p(x, y, z, 1);
                    worst = std::max(worst, glm::length(Vector3(a[i].local * p - b[i].local * p)));
                }
    }
    return worst;
}

// glm stores matrices by column, and the fourth column holds the translation.
Vector3 Origin(const PartPose& part) {
    return Vector3(part.local[3]);
}

TEST_F(BodyAnimation, EveryStateGivesWholeUnmirroredBodies) {
    for (const char* body : kBodies)
        for (const char* state : kStates) {
            SCOPED_TRACE(std::string(body) + " " + state);
            const auto parts = Pose(body, state, 0.4f);
            ASSERT_EQ(parts.size(), 6u);  // torso, head, two arms, two legs
            for (const PartPose& p : parts) {
                ASSERT_NE(p.mesh, nullptr);
                // A mirrored matrix would turn the part inside out under back-face culling.
                EXPECT_NEAR(glm::determinant(glm::mat3(p.local)), 1.0f, 1e-3f);
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(p.local[c][r]));
            }
        }
    // A name that is no posed body adds no parts, and IsPosedBody has to agree with that.
    std::vector<PartPose> none;
    PoseBody("Cube", "isRun", 1, none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(IsPosedBody("Cube"));
    EXPECT_TRUE(IsPosedBody("Zombie"));
}

// Each pair of states is compared once, 45 pairs for each body, at a moment shortly after the
// start; at least one corner must differ by more than 5 cm.
TEST_F(BodyAnimation, StatesLookDifferent) {
    for (const char* body : kBodies)
        for (size_t i = 0; i < std::size(kStates); ++i)
            for (size_t j = i + 1; j < std::size(kStates); ++j)
                EXPECT_GT(Distance(Pose(body, kStates[i], 0.35f), Pose(body, kStates[j], 0.35f)),
                          0.05f)
                    << body << ": " << kStates[i] << " against " << kStates[j];
    // An unknown or missing state stands idle.
    EXPECT_EQ(Distance(Pose("Zombie", "", 1.2f), Pose("Zombie", "isIdle", 1.2f)), 0.0f);
    EXPECT_EQ(Distance(Pose("Zombie", "isDance", 1.2f), Pose("Zombie", "isIdle", 1.2f)), 0.0f);
    // A clock that went wrong poses the start of the state, never garbage.
    for (float broken : {-2.0f, std::nanf("")})
        EXPECT_EQ(Distance(Pose("Character", "isRun", broken), Pose("Character", "isRun", 0)),
                  0.0f);
}

TEST_F(BodyAnimation, MotionIsContinuousThroughLoopsAndLoopsOrHolds) {
    constexpr float dt = 1.0f / 240;
    for (const char* body : kBodies)
        for (const char* state : kStates) {
            SCOPED_TRACE(std::string(body) + " " + state);
            auto previous = Pose(body, state, 0);
            float worst = 0;
            // Walking the clock through four seconds brings the jump from the end of a loop to its
            // start into the comparison, for any loop shorter than that.
            for (float t = dt; t < 4; t += dt) {
                auto now = Pose(body, state, t);
                worst = std::max(worst, Distance(previous, now));
                previous = std::move(now);
            }
            // 5 cm in a 240th of a second is 12 m/s: faster than any limb, slower than a jump.
            EXPECT_LT(worst, 0.05f);
            // Long after the start, two samples 0.13 s apart must be identical for the dead and
            // different for the rest.
            const float later = Distance(Pose(body, state, 10.0f), Pose(body, state, 10.13f));
            if (std::string(state) == "isDie")
                EXPECT_EQ(later, 0.0f) << "the dead stay down";
            else
                EXPECT_GT(later, 0.005f) << "a looping state keeps moving";
        }
}

TEST_F(BodyAnimation, TheDeadLieOnTheGround) {
    for (const char* body : kBodies) {
        // Three seconds in, the fall is over and the final pose is held.
        const auto parts = Pose(body, "isDie", 3);
        const Vector3 head = Origin(parts[1]);
        EXPECT_LT(head.y, 0.5f) << body;
        // The bodies face +z, so a head more than a metre towards -z has gone over backwards.
        EXPECT_LT(head.z, -1.0f) << body << " falls backwards";
        // Nothing sinks far into the ground.
        for (const PartPose& p : parts)
            for (const MeshVertex& v : p.mesh->vertices)
                ASSERT_GT((p.local * Vector4(v.position, 1)).y, -0.1f) << body;
    }
}

TEST_F(BodyAnimation, AStateChangeFadesInFromWhereTheBodyWas) {
    // Describes a body that was 0.21 s into its run when the state changed.
    const PoseFrom from{"isRun", 0.21f};
    for (const char* body : kBodies) {
        SCOPED_TRACE(body);
        // At time zero the blend must equal the old pose, and at kPoseBlendSeconds the plain new
        // one, so neither end of the fade shows a jump.
        EXPECT_LT(Distance(Pose(body, "isDie", 0, &from), Pose(body, "isRun", 0.21f)), 1e-4f);
        EXPECT_LT(Distance(Pose(body, "isDie", kPoseBlendSeconds, &from),
                           Pose(body, "isDie", kPoseBlendSeconds)),
                  1e-4f);
        auto previous = Pose(body, "isDie", 0, &from);
        for (float t = 0.005f; t < 0.3f; t += 0.005f) {
            auto now = Pose(body, "isDie", t, &from);
            // 6 cm in 5 ms is 12 m/s, the same speed limit as in the continuity test.
            EXPECT_LT(Distance(previous, now), 0.06f) << "at " << t;
            previous = std::move(now);
        }
    }
}

// Guns and swords ride in the right hand, helmets on heads, whatever the body does.
TEST_F(BodyAnimation, AttachedThingsFollowTheBody) {
    const Vector4 hand(0, -0.48f, 0, 1);  // the right hand in its arm's space
    const struct {
        const char* body;
        Vector3 grip;  // where the data places the gun or the sword
    } holders[] = {{"Character", {0.25f, 1.0f, 0.35f}}, {"Zombie", {0.35f, 1.0f, 0.3f}}};
    for (const auto& h : holders)
        for (const char* state : kStates)
            for (float t = 0; t < 2; t += 0.05f) {
                const auto parts = Pose(h.body, state, t);
                // The grip is passed twice on purpose: BodyCarry needs the place to work out the
                // motion there, and the matrix it returns is then applied to that same point.
                const Vector3 held(BodyCarry(h.body, state, t, h.grip) * Vector4(h.grip, 1));
                // The hand is carried by the right arm's matrix and the grip by BodyCarry; up to 8
                // cm between the two still looks like a hold.
                EXPECT_LT(glm::length(Vector3(parts[2].local * hand) - held), 0.08f)
                    << h.body << " " << state << " at " << t;
            }
    // Where the hand holds the gun still, the gun moves exactly as the chest does.
    const Vector3 gun(0.25f, 1.0f, 0.35f), chest(0, 1.2f, 0);
    for (float t = 0; t < 1; t += 0.1f) {
        const Matrix4 a = BodyCarry("Character", "isRun", t, gun);
        const Matrix4 b = BodyCarry("Character", "isRun", t, chest);
        // Subtracting the matrices first gives the gap between the two results for one point. The
        // matrices are compared only where the gun is, not as a whole.
        EXPECT_LT(glm::length(Vector3((a - b) * Vector4(gun, 1))), 1e-4f);
    }
    for (const char* body : kBodies) {
        const Vector3 helmet(0, 1.8f, 0), bomb(0, 1.3f, -0.3f);
        // Held in the final pose of the dead, the helmet must have come down with the head,
        // staying within 45 cm of the head's origin.
        const Vector3 onHead(BodyCarry(body, "isDie", 3, helmet) * Vector4(helmet, 1));
        const Vector3 head = Origin(Pose(body, "isDie", 3)[1]);
        EXPECT_LT(glm::length(onHead - head), 0.45f) << body;
        const Vector3 onBack(BodyCarry(body, "isDie", 3, bomb) * Vector4(bomb, 1));
        EXPECT_LT(onBack.y, 0.2f) << body << ": a bomb on the back ends under it";
    }
    // A body without poses gets the identity matrix, so whatever is attached to it stays where the
    // data put it.
    EXPECT_EQ(BodyCarry("Cube", "isDie", 3, Vector3(0, 1, 0)), Matrix4(1.0f));
}

}  // namespace
}  // namespace hl
