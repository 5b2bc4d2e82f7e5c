#pragma once
// The particles of every ParticleSystem, simulated in world space on the CPU: a burst of
// burstCount at each play (looping systems emit that many per duration while playing), thrown
// at startSpeed in random directions, pulled down, tumbling, shrinking to nothing over their
// lifetime and cooling from a hot flash of their colour to a darker shade of it.
// A system hidden or destroyed loses its particles.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hl {

class ParticleSystem;
class RenderList;
struct MeshData;

class ParticleField {
  public:
    void BeginFrame(float dt);
    // Steps the particles of `system` (at its world position) and adds them to `out`.
    void Emit(const ParticleSystem& system, const Vector3& position, const MeshData* mesh,
              RenderList& out);
    size_t liveParticles() const;

  private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float life;
        Vector3 axis;  // tumbling
        float spin;    // [rad/s]
        float angle;   // [rad] at birth
    };
    struct Cloud {
        int playCount = -1;
        int clearCount = 0;
        float emitCarry = 0;
        uint64_t seen = 0;
        uint32_t rng = 0x9e3779b9u;
        std::vector<Particle> particles;
    };
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    static float Next(uint32_t& state);
    void Spawn(Cloud& c, const ParticleSystem& s, const Vector3& at, int count);

    std::unordered_map<uint64_t, Cloud> clouds_;
    uint64_t frame_ = 0;
    float dt_ = 0;
};

}  // namespace hl
