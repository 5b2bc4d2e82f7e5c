#include "platform/core/Random.h"

#include <cmath>

namespace hl {

namespace {
struct Xoshiro128 {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};
Xoshiro128 engine;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    engine.s[0] = static_cast<uint32_t>(a);
    engine.s[1] = static_cast<uint32_t>(a >> 32);
    engine.s[2] = static_cast<uint32_t>(b);
    engine.s[3] = static_cast<uint32_t>(b >> 32);
    if ((engine.s[0] | engine.s[1] | engine.s[2] | engine.s[3]) == 0) engine.s[0] = 1;
}

uint32_t Random::NextU32() {
    return engine.Next();
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 come out.
    return static_cast<float>(engine.Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * value();
    return max >= min ? (v > max ? max : v) : v;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game ranges and avoids modulo.
    const uint64_t r = (static_cast<uint64_t>(engine.Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        // One draw a statement: the order of a call's arguments is the compiler's choice, and
        // a seed must give the same point on every build (z, y, x, as the first builds drew).
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vector3 v(x, y, z);
        const float l2 = glm::dot(v, v);
        if (l2 > 1e-6f && l2 <= 1.0f) return v / std::sqrt(l2);
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // One draw a statement: the order of a call's arguments is the compiler's choice, and
        // a seed must give the same point on every build (z, y, x, as the first builds drew).
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vector3 v(x, y, z);
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const float y = Range(-1.0f, 1.0f);  // one draw a statement, as above
        const float x = Range(-1.0f, 1.0f);
        const Vector2 v(x, y);
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

}  // namespace hl
