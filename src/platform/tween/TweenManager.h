#pragma once
// The tweens of one scene, advanced once per frame in the tween phase. Get it with
// scene.System<TweenManager>(); the game normally goes through Tween (Tween.h) instead.
//
// Records live in a pool of fixed chunks that never move, so a callback may create or kill
// tweens while the pool is being walked. A killed or finished record is only marked; slots are
// recycled after a frame's pass. Once the pool is warm a frame allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace hl {

enum class TweenKind : uint8_t {
    Move,         // world position
    LocalMove,    // local position
    Rotate,       // world rotation
    LocalRotate,  // local rotation
    Scale,        // local scale
    PunchScale,   // local scale, around its start
    Jump,         // world position, in arcs
    Color,        // a Color field of a component
    Value,        // through a getter and a setter
    Call,         // nothing but the completion call
};

enum class TweenState : uint8_t { Free, Waiting, Running, Finishing, Dead };

struct TweenRecord {
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Call;
    Ease ease = Ease::OutQuad;
    bool ignoreTimeScale = false;
    bool hasTarget = false;
    bool literal = false;  // rotation: interpolate the Euler angles as given
    bool integer = false;  // value: through the int getter and setter
    ObjectRefBase target;
    double elapsed = 0;  // seconds since creation, delay included
    float delay = 0;
    float duration = 0;
    Vector4 from{0}, to{0};
    Quaternion qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    float power = 0;  // jump height; punch elasticity
    int count = 0;    // jumps; punch vibrato
    Color* color = nullptr;
    double valueFrom = 0, valueTo = 0;  // value tweens; double keeps large integers exact
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<void()> onUpdate, onComplete;
};

class TweenManager final : public SceneSystem {
  public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the scene an object lives in (created on first use); null without a scene.
    static TweenManager* Of(const Object* object);
    // The live manager a handle names, or null.
    static TweenManager* Of(const TweenHandle& handle);

    void Run(Phase phase, Scene& scene) override;
    void Clear(Scene& scene) override;

    // One frame: scaled tweens advance by dt, the others by unscaledDt.
    void Advance(float dt, float unscaledDt);

    // A new waiting tween of `kind` on target (null: tied to nothing). Fill its record through
    // Get before the next frame.
    TweenHandle Create(TweenKind kind, const Object* target, float duration);
    TweenRecord* Get(const TweenHandle& handle);
    bool Kill(const TweenHandle& handle, bool complete);
    // Every tween made on target; returns how many were killed.
    int Kill(const Object* target, bool complete);
    // Waiting or running tweens.
    size_t activeCount() const;
    // Room for n tweens without allocating. A tween started from another's completion takes a
    // new slot while the old one is freed only after the frame's pass.
    void Reserve(size_t n);

  private:
    static constexpr uint32_t kChunkBits = 6;
    static constexpr uint32_t kChunk = 1u << kChunkBits;

    TweenRecord& At(uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunk - 1)]; }
    const TweenRecord& At(uint32_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunk - 1)];
    }
    void Step(TweenRecord& r, float dt);
    // Reads the start value from the target.
    void Begin(TweenRecord& r, Object* target);
    void Apply(TweenRecord& r, Object* target, float t);
    void Finish(TweenRecord& r, Object* target);
    Object* LiveTarget(TweenRecord& r);
    void SetValue(TweenRecord& r, double v);
    void Compact();
    void Release(TweenRecord& r, uint32_t index);

    uint32_t id_;
    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    uint32_t size_ = 0;            // slots handed out so far
    std::vector<uint32_t> order_;  // live slots, in creation order
    std::vector<uint32_t> free_;
    // Depth of user code running under the manager (setters, callbacks). Slots are recycled only
    // at depth 0: a dead tween's callback may still be on the stack.
    int busy_ = 0;
    bool dirty_ = false;  // some record in order_ is dead
};

}  // namespace hl
