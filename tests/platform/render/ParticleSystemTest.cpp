#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

using RenderParticleTest = test::SceneFixture;

TEST_F(RenderParticleTest, PlaysOnEnableForItsDurationAndAgainWhenShownAgain) {
    GameObject* go = scene.CreateGameObject("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;  // 30 frames
    // AddComponent on an active object enables it at once.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->playCount, 1);
    Step(25);
    EXPECT_TRUE(ps->isPlaying());
    Step(10);
    EXPECT_FALSE(ps->isPlaying());

    // A pooled effect: hidden, then shown again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->playCount, 2);
    // Hidden mid-play: it stops rather than finishing out of sight.
    go->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderParticleTest, LoopKeepsPlayingAndOnlyPlayOnAwakeStartsByItself) {
    GameObject* go = scene.CreateGameObject("Fx");
    go->SetActive(false);
    auto* looping = go->AddComponent<ParticleSystem>();
    looping->loop = true;
    looping->duration = 0.25f;
    auto* manual = go->AddComponent<ParticleSystem>();
    manual->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(manual->isPlaying());
    Step(60);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_LT(looping->playTime(), looping->duration);
    EXPECT_EQ(looping->playCount, 1);

    manual->Play();
    EXPECT_TRUE(manual->isPlaying());
    manual->Stop();
    EXPECT_FALSE(manual->isPlaying());
}

}  // namespace
}  // namespace hl
