#pragma once
// Small component types for the data tests: one field of every kind, a target of event calls,
// a probe that records its lifecycle, and a wanderer that moves by chance.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace hl::datatest {

enum class Mode { Slow, Fast, Frantic };

// A struct passed whole to a method.
struct Note {
    std::string text;
    int weight = 0;
    std::optional<float> score;
};

class Target : public Component {
  public:
    int hits = 0;
    float level = 0;
    std::string said;
    Mode mode = Mode::Slow;
    ObjectRef<GameObject> aimed;

    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    void SetLevel(float f) { level = f; }
    void Say(const std::string& s) { said = s; }
    void SetMode(Mode m) { mode = m; }
    void Aim(GameObject* go) { aimed = go; }
    void Place(int n, float f) {
        hits = n;
        level = f;
    }
    void Toggle(bool on) { hits = on ? 1 : 0; }
    void Blame(Target* other) { aimed = other ? other->gameObject() : nullptr; }

    // Results, routines, static functions and the richer parameter kinds.
    int Doubled(int n) { return 2 * n; }
    GameObject* Aimed() { return aimed.get(); }
    Vector3 Shifted(Vector3 p) { return p + Vector3(1, 0, 0); }
    Routine Twice(int n) {
        hits += n;
        co_await NextFrame();
        hits += n;
    }
    static inline int tally = 0;
    static void Tally(int n) { tally += n; }
    void Count(const std::vector<ObjectRef<GameObject>>& list) {
        hits = static_cast<int>(list.size());
        aimed = list.empty() ? nullptr : list.back().get();
    }
    void Take(const Note& note) {
        said = note.text;
        hits = note.weight;
        level = note.score.value_or(-1);
    }
    void Ask(std::function<void(int)> answer) { answer(hits + 1); }
};

class Kinds : public Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vector2 size{0};
    Vector3 offset{0};
    Vector4 rect{0};
    Quaternion turn = math::Identity();
    Color tint;
    Mode mode = Mode::Slow;
    ObjectRef<GameObject> other;
    ObjectRef<Transform> anchor;
    ObjectRef<Target> target;
    EventList onHit;
    std::vector<int> numbers;
    std::vector<ObjectRef<GameObject>> friends;
    std::array<float, 3> weights{};
};

// Logs "Awake <id> value=<value> peer=<peer's id and value>" and the other callbacks, so tests
// see what was set when each ran.
class Probe : public Component {
  public:
    static std::vector<std::string> log;

    std::string id;
    int value = 0;
    ObjectRef<Probe> peer;

    void Awake() override;
    void OnEnable() override { log.push_back("OnEnable " + id); }
    void Start() override { log.push_back("Start " + id); }
};

class Wander : public Component {
  public:
    float speed = 1;
    int rolls = 0;
    void Update() override;
};

// Not registered: the dump lists it by its C++ name.
class Unlisted : public Component {};

// DataKinds, DataTarget, DataProbe, DataWander and the enumeration DataMode.
void RegisterTypes();

}  // namespace hl::datatest
