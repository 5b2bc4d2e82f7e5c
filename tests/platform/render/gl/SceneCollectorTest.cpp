#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/art/MeshLibrary.h"
#include "platform/render/gl/RenderList.h"
#include "platform/render/gl/SceneCollector.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

// A camera 20 units behind the origin looking along +z.
CollectView View(float dt = 1.0f / 60.0f) {
    CollectView v;
    v.cameraPosition = Vector3(0, 5, -20);
    const Matrix4 view = glm::lookAtLH(v.cameraPosition, Vector3(0, 0, 0), Vector3(0, 1, 0));
    v.viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f) * view;
    v.dt = dt;
    return v;
}

class SceneCollectorTest : public test::SceneFixture {
  protected:
    // A crowd member as the game builds one: an animated body holding a gun, with a spare gun
    // hidden.
    GameObject* Member(const Vector3& at, Color colour = {0.2f, 0.4f, 1, 1}) {
        GameObject* m = scene.CreateGameObject("Member");
        m->transform().SetPosition(at);
        m->AddComponent<Animator>()->SetTrigger("isRun");
        auto* body = m->AddComponent<MeshRenderer>();
        body->mesh = "Character";
        body->material().color = colour;
        for (const char* gun : {"Pistol", "Sniper"}) {
            GameObject* g = scene.CreateGameObject(gun, &m->transform());
            g->transform().SetLocalPosition(Vector3(0.25f, 1, 0.35f));
            g->AddComponent<MeshRenderer>()->mesh = gun;
            if (std::string_view(gun) == "Sniper") g->SetActive(false);
        }
        return m;
    }

    void Collect(const CollectView& view = View()) {
        list.Clear();
        collector.Collect(scene, view, list);
    }

    RenderList list;
    SceneCollector collector;
};

TEST_F(SceneCollectorTest, DrawsDoNotGrowWithTheCrowd) {
    size_t draws[2] = {};
    size_t instances[2] = {};
    const int crowds[2] = {50, 800};
    for (int i = 0; i < 2; ++i) {
        scene.Clear();
        for (int n = 0; n < crowds[i]; ++n)
            Member(Vector3(static_cast<float>(n % 20) * 0.6f - 6, 0,
                           static_cast<float>(n / 20) * 0.6f));
        Collect();
        draws[i] = list.activeBatchCount();
        instances[i] = list.instanceCount();
        EXPECT_EQ(list.shadows().size(), static_cast<size_t>(crowds[i]));
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_GT(instances[1], instances[0] * 10);
    // The hidden spare gun is not among them.
    for (const MeshBatch& b : list.batches()) {
        if (!b.instances.empty()) {
            EXPECT_NE(b.mesh, MeshLibrary::Find("Sniper"));
        }
    }
}

TEST_F(SceneCollectorTest, WhatTheCameraCannotSeeOrIsHiddenIsLeftOut) {
    GameObject* behind = scene.CreateGameObject("Behind");
    behind->transform().SetPosition(Vector3(0, 0, -60));
    behind->AddComponent<MeshRenderer>()->mesh = "Cube";
    GameObject* seen = scene.CreateGameObject("Seen");
    seen->AddComponent<MeshRenderer>()->mesh = "Cube";
    GameObject* hidden = scene.CreateGameObject("Hidden");
    hidden->AddComponent<MeshRenderer>()->mesh = "Cube";
    hidden->SetActive(false);
    GameObject* disabled = scene.CreateGameObject("Disabled");
    disabled->AddComponent<MeshRenderer>()->mesh = "Cube";
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* unknown = scene.CreateGameObject("Unknown");
    unknown->AddComponent<MeshRenderer>()->mesh = "NoSuchMesh";
    Collect();
    EXPECT_EQ(list.instanceCount(), 1u);
    EXPECT_EQ(collector.culled(), 1u);
    // Hidden and shown between frames, as pooled objects are, and hidden with a parent.
    seen->SetActive(false);
    hidden->SetActive(true);
    disabled->GetComponent<MeshRenderer>()->SetEnabled(true);
    disabled->transform().SetParent(&behind->transform(), true);
    Collect();
    EXPECT_EQ(list.instanceCount(), 2u);
    behind->SetActive(false);
    seen->SetActive(true);
    Collect();
    EXPECT_EQ(list.instanceCount(), 2u);
    EXPECT_EQ(collector.culled(), 0u);
}

TEST_F(SceneCollectorTest, MaterialColourTextureAndTransparencyReachTheInstance) {
    GameObject* ground = scene.CreateGameObject("Ground");
    auto* mr = ground->AddComponent<MeshRenderer>();
    mr->mesh = "Plane";
    mr->material().texture = "ground";
    mr->material().textureScale = Vector2(2, 8);
    mr->material().color = Color{0.5f, 0.25f, 1, 1};
    GameObject* glass = scene.CreateGameObject("Glass");
    auto* g = glass->AddComponent<MeshRenderer>();
    g->mesh = "Plane";
    g->material().color = Color{1, 1, 1, 0.5f};
    Collect();
    ASSERT_EQ(list.activeBatchCount(), 2u);
    const MeshBatch& first = list.batches()[0];
    EXPECT_EQ(first.texture, "ground");
    EXPECT_FALSE(first.transparent);
    EXPECT_EQ(first.instances[0].color, Vector4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(first.instances[0].uv, Vector4(2, 8, 0, 0));
    EXPECT_TRUE(list.batches()[1].transparent);  // blended after every opaque kind
}

TEST_F(SceneCollectorTest, AnimationTimeFollowsTriggersAndSpeed) {
    GameObject* m = Member(Vector3(0, 0, 0));
    auto* animator = m->GetComponent<Animator>();
    Collect(View(0.5f));  // first sight: the state starts here
    Collect(View(0.5f));
    EXPECT_FLOAT_EQ(collector.clock().Find(*animator)->time, 0.5f);
    animator->speed = 2;
    Collect(View(0.5f));
    EXPECT_FLOAT_EQ(collector.clock().Find(*animator)->time, 1.5f);
    // The same trigger again starts the state over, fading from where it was.
    animator->SetTrigger("isRun");
    Collect(View(0.5f));
    const BodyTime& t = *collector.clock().Find(*animator);
    EXPECT_FLOAT_EQ(t.time, 0);
    EXPECT_EQ(t.fromState, "isRun");
    EXPECT_FLOAT_EQ(t.fromTime, 1.5f);
    // Once the fade is over the old state is forgotten.
    Collect(View(kPoseBlendSeconds));
    Collect(View(0.01f));
    EXPECT_TRUE(collector.clock().Find(*animator)->fromState.empty());
}

TEST_F(SceneCollectorTest, EachBodyKeepsItsOwnTimeAsACrowdComesAndGoes) {
    // Waves of members, each hidden for a frame now and then: the clock's table grows, drops
    // those gone and gives their places to newcomers, and no body takes another's time.
    std::vector<std::pair<GameObject*, int>> shown;  // with the frames it has been seen
    std::vector<GameObject*> resting;
    for (int frame = 0; frame < 40; ++frame) {
        for (int n = 0; n < 60; ++n) shown.push_back({Member(Vector3(n % 10, 0, frame)), 0});
        for (GameObject* go : resting) {
            go->SetActive(true);
            shown.push_back({go, 0});  // gone for a frame: it starts over
        }
        resting.clear();
        for (size_t i = 0; i < shown.size(); i += 7) {
            shown[i].first->SetActive(false);
            resting.push_back(shown[i].first);
        }
        std::erase_if(shown, [](const auto& s) { return !s.first->activeSelf(); });
        for (size_t i = 0; i < shown.size(); i += 11) {
            scene.DestroyImmediate(shown[i].first);
            shown[i].first = nullptr;
        }
        std::erase_if(shown, [](const auto& s) { return !s.first; });
        Collect(View(0.5f));
        for (auto& [go, seen] : shown) {
            const BodyTime* t = collector.clock().Find(*go->GetComponent<Animator>());
            ASSERT_NE(t, nullptr);
            EXPECT_FLOAT_EQ(t->time, 0.5f * static_cast<float>(seen++));
        }
    }
    // Those gone are dropped once they have missed a whole frame.
    Collect();
    Collect();
    EXPECT_EQ(collector.clock().size(), shown.size());
}

TEST_F(SceneCollectorTest, TheHeldGunMovesWithThePose) {
    GameObject* m = Member(Vector3(0, 0, 0));
    const MeshData* pistol = MeshLibrary::Find("Pistol");
    auto gunAt = [&] {
        for (const MeshBatch& b : list.batches())
            if (b.mesh == pistol && !b.instances.empty()) return Vector3(b.instances[0].model[3]);
        return Vector3(-999);
    };
    m->GetComponent<Animator>()->SetTrigger("isDie");
    Collect();
    const Vector3 start = gunAt();
    for (int i = 0; i < 90; ++i) Collect();
    // A dead body lies down, and what it held went down with it.
    EXPECT_LT(gunAt().y, start.y - 0.3f);
}

TEST_F(SceneCollectorTest, AParticleBurstThrowsItsCountAndIsGoneWhenHidden) {
    GameObject* fx = scene.CreateGameObject("Blood");
    auto* ps = fx->AddComponent<ParticleSystem>();  // plays at once (playOnAwake)
    ps->burstCount = 25;
    ps->lifetime = 0.5f;
    Collect();
    EXPECT_EQ(collector.particles().liveParticles(), 25u);
    for (int i = 0; i < 40; ++i) Collect();  // beyond every particle's life
    EXPECT_EQ(collector.particles().liveParticles(), 0u);
    ps->Play();
    Collect();
    EXPECT_EQ(collector.particles().liveParticles(), 25u);
    fx->SetActive(false);
    Collect();
    Collect();
    EXPECT_EQ(collector.particles().liveParticles(), 0u);
}

TEST_F(SceneCollectorTest, ATrailRibbonStartsAgainAfterAHide) {
    GameObject* bullet = scene.CreateGameObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 1;
    for (int i = 0; i < 10; ++i) {
        bullet->transform().SetPosition(Vector3(0, 1, static_cast<float>(i)));
        Collect();
    }
    EXPECT_EQ(list.ribbons().size(), 9u * 6u);  // two triangles between neighbouring points
    // Pooled and shot again from elsewhere: no streak back to the last flight.
    bullet->SetActive(false);
    Collect();
    Collect();
    bullet->SetActive(true);
    bullet->transform().SetPosition(Vector3(5, 1, 0));
    Collect();
    EXPECT_TRUE(list.ribbons().empty());
}

}  // namespace
}  // namespace hl
