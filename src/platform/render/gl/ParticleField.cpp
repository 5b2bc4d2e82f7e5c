/*
 * Simulates a cloud of particles for each system and adds one mesh instance per live particle to
 * the render list. BeginFrame must come first in a frame, since it sets the time step and the
 * frame number that Emit works with. Emit then compares the system's play and clear counters with
 * those it saw last, spawns what is due, steps the cloud and draws it.
 */
#include "platform/render/gl/ParticleField.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/RenderList.h"

namespace hl {

namespace {
constexpr float kGravity = 6.0f;  // [u/s^2] lighter than real: bursts read better
constexpr float kDrag = 1.5f;     // [1/s]
constexpr size_t kMaxPerSystem = 600;
}  // namespace

// Gives a value from 0 to 1, both included, from the low 24 bits of the state.
float ParticleField::Next(uint32_t& s) {
    // xorshift: the look needs no quality, and the game's own random stream stays untouched.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleField::BeginFrame(float dt) {
    dt_ = std::max(dt, 0.0f);
    ++frame_;
    // Runs before this frame's Emit calls, so a cloud last seen in the previous frame must
    // survive: at frame 10, seen = 9 stays and seen = 8 goes.
    std::erase_if(clouds_, [&](const auto& entry) { return entry.second.seen + 1 < frame_; });
}

void ParticleField::Spawn(Cloud& c, const ParticleSystem& s, const Vector3& at, int count) {
    // A full cloud drops the new particles rather than the old ones.
    for (int i = 0; i < count && c.particles.size() < kMaxPerSystem; ++i) {
        // A direction on the upper hemisphere mostly: bursts fountain up and out.
        const float u = Next(c.rng) * 2 - 1, phi = Next(c.rng) * 2 * math::kPi;
        const float r = std::sqrt(std::max(0.0f, 1 - u * u));
        Vector3 dir(r * std::cos(phi), std::fabs(u) * 0.8f + 0.2f, r * std::sin(phi));
        const float speed = s.startSpeed * (0.5f + 0.5f * Next(c.rng));
        const float life = std::max(0.05f, s.lifetime * (0.6f + 0.4f * Next(c.rng)));
        const Vector3 axis(Next(c.rng) - 0.5f, Next(c.rng) - 0.5f, Next(c.rng) - 0.5f);
        c.particles.push_back({at, glm::normalize(dir) * speed, 0, life,
                               glm::length(axis) > 1e-3f ? glm::normalize(axis) : Vector3(0, 1, 0),
                               (Next(c.rng) * 2 - 1) * 8, Next(c.rng) * 2 * math::kPi});
    }
}

void ParticleField::Emit(const ParticleSystem& s, const Vector3& position, const MeshData* mesh,
                         RenderList& out) {
    Cloud& c = clouds_[Key(s.Id())];
    // A second call in the same frame draws the cloud again without stepping it twice.
    if (c.seen != frame_) {
        c.seen = frame_;
        // A play count below zero marks a new cloud; mixing in the index gives systems different
        // random streams.
        if (c.playCount < 0) c.rng ^= s.Id().index * 2654435761u;
        // Clearing comes before the play check, so a clear and a play within one frame still leave
        // the new burst.
        if (s.clearCount() != c.clearCount) {
            c.particles.clear();
            c.clearCount = s.clearCount();
        }
        if (s.playCount != c.playCount) {
            // A play began since the last frame (the first sight of a playing system counts).
            if (s.isPlaying() || c.playCount >= 0) Spawn(c, s, position, s.burstCount);
            c.playCount = s.playCount;
            c.emitCarry = 0;
        } else if (s.loop && s.isPlaying() && s.duration > 0) {
            // The fraction carries over: 10 particles per 2 s at a step of 0.05 s adds 0.25 a
            // frame, so one appears every fourth frame.
            c.emitCarry += dt_ * static_cast<float>(s.burstCount) / s.duration;
            const int n = static_cast<int>(c.emitCarry);
            c.emitCarry -= static_cast<float>(n);
            Spawn(c, s, position, n);
        }
        for (Particle& p : c.particles) {
            p.age += dt_;
            p.velocity.y -= kGravity * dt_;
            // Without the limit a step longer than 1/1.5 s would reverse the velocity.
            p.velocity *= std::max(0.0f, 1 - kDrag * dt_);
            p.position += p.velocity * dt_;
        }
        // Removing the expired ones before drawing keeps t below 1 and the size above zero for a
        // positive startSize.
        std::erase_if(c.particles, [](const Particle& p) { return p.age >= p.life; });
    }
    const Vector3 base(s.startColor.r, s.startColor.g, s.startColor.b);
    const Vector3 hot = glm::min(base * 1.5f + Vector3(0.25f), Vector3(1));
    const Vector3 cold = base * 0.45f;
    for (const Particle& p : c.particles) {
        const float t = p.age / p.life;
        const float size = s.startSize * (1 - t);
        // At t = 0.65 the colour is halfway from base to cold.
        const Vector3 colour =
            t < 0.3f ? glm::mix(hot, base, t / 0.3f) : glm::mix(base, cold, (t - 0.3f) / 0.7f);
        MeshInstance m;
        m.model = glm::scale(glm::rotate(glm::translate(Matrix4(1.0f), p.position),
                                         p.angle + p.spin * p.age, p.axis),
                             Vector3(size));
        m.color = Vector4(colour, 1);
        out.Add(mesh, {}, false, m);
    }
}

size_t ParticleField::liveParticles() const {
    size_t n = 0;
    for (const auto& [key, c] : clouds_) n += c.particles.size();
    return n;
}

}  // namespace hl
