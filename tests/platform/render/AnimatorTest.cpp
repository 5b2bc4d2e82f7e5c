/*
 * Checks that an Animator keeps the set of pending triggers apart from its record of the last
 * trigger and the number of requests, and that named bools and floats can be read back. The second
 * test reaches SetTrigger through the type's method table instead of a direct call.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Animator.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

using RenderAnimatorTest = test::SceneFixture;

TEST_F(RenderAnimatorTest, RecordsTriggersBoolsAndFloats) {
    auto* anim = scene.CreateGameObject("Runner")->AddComponent<Animator>();
    anim->SetTrigger("Run");
    anim->SetTrigger("Attack");
    EXPECT_EQ(anim->lastTrigger, "Attack");
    EXPECT_EQ(anim->triggerCount, 2);
    EXPECT_TRUE(anim->IsTriggerSet("Run"));
    // Resetting takes only the named trigger out of the set; Attack stays pending.
    anim->ResetTrigger("Run");
    EXPECT_FALSE(anim->IsTriggerSet("Run"));
    EXPECT_TRUE(anim->IsTriggerSet("Attack"));
    EXPECT_EQ(anim->lastTrigger, "Attack");  // what was last asked stays for the renderer

    // A parameter that was never set reads as false or 0.
    EXPECT_FALSE(anim->GetBool("Dead"));
    anim->SetBool("Dead", true);
    EXPECT_TRUE(anim->GetBool("Dead"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0);
    anim->SetFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 2.5f);
}

TEST_F(RenderAnimatorTest, SetTriggerCanBeCalledFromData) {
    auto* anim = scene.CreateGameObject("Runner")->AddComponent<Animator>();
    auto methods = anim->type()->FindMethods("SetTrigger");
    // The name must match exactly one method, and the test stops here otherwise, since methods[0]
    // is used below.
    ASSERT_EQ(methods.size(), 1u);
    Arg arg;
    arg.s = "Dance";
    methods[0]->invoke(*anim, {arg});
    EXPECT_EQ(anim->lastTrigger, "Dance");
    EXPECT_EQ(anim->triggerCount, 1);
}

}  // namespace
}  // namespace hl
