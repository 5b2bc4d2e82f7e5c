#include <gtest/gtest.h>

#include <string>

#include "platform/render/art/BodyPose.h"
#include "platform/render/art/MeshBuilder.h"

namespace hl {
namespace {

// What the last call of a test poser was asked.
std::string asked;

void PoseOneBox(std::string_view body, std::string_view state, float t, std::vector<PartPose>& out,
                const PoseFrom* from) {
    // A null source pose adds nothing to the note, so the text also shows whether one was passed
    // on.
    asked = std::string(body) + " " + std::string(state) + " " + std::to_string(t) +
            (from ? " from " + std::string(from->state) : "");
    out.push_back({nullptr, Translate({0, t, 0}), false});
}

Matrix4 CarryUp(std::string_view body, std::string_view state, float t, const Vector3& point,
                const PoseFrom*) {
    asked = std::string(body) + " " + std::string(state) + " carries " + std::to_string(point.y);
    return Translate({0, t, 0});
}

// Moves the opposite way to CarryUp, so the sign of the result tells which of the two was called.
Matrix4 CarryDown(std::string_view, std::string_view, float t, const Vector3&, const PoseFrom*) {
    return Translate({0, -t, 0});
}

TEST(BodyPose, ARegisteredBodyIsPosedAndCarriesByItsPoser) {
    const std::string body = "BodyPoseTest.Body";
    EXPECT_FALSE(IsPosedBody(body));
    RegisterPosedBody(body, {PoseOneBox, CarryUp});
    ASSERT_TRUE(IsPosedBody(body));

    std::vector<PartPose> parts;
    const PoseFrom from{"isIdle", 0.5f};
    PoseBody(body, "isRun", 2, parts, &from);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(asked, body + " isRun 2.000000 from isIdle");
    // The time of 2 comes back as a lift of 2 in the part's matrix.
    EXPECT_EQ(parts[0].local, Translate({0, 2, 0}));
    EXPECT_EQ(BodyCarry(body, "isRun", 3, Vector3(0, 1, 0)), Translate({0, 3, 0}));
    EXPECT_EQ(asked, body + " isRun carries 1.000000");

    RegisterPosedBody(body, {PoseOneBox, CarryDown});  // replaces
    // The same query gave +3 before, so -3 shows that the later registration took over.
    EXPECT_EQ(BodyCarry(body, "isRun", 3, Vector3(0, 1, 0)), Translate({0, -3, 0}));
}

TEST(BodyPose, AMeshNotPosedGetsNoPartsAndStaysPut) {
    std::vector<PartPose> parts;
    PoseBody("Cube", "isRun", 1, parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_FALSE(IsPosedBody("Cube"));
    EXPECT_FALSE(IsPosedBody(""));
    // The identity matrix leaves a carried object where it is, even at time 3 of a state.
    EXPECT_EQ(BodyCarry("Cube", "isDie", 3, Vector3(0, 1, 0)), Matrix4(1.0f));
}

}  // namespace
}  // namespace hl
