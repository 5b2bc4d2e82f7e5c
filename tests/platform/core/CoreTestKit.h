#pragma once
// Small components that write what the engine did to them into a shared log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hl::coretest {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Component {
  public:
    std::string label;
    int updates = 0;
    // Named after its object unless labelled: Awake of AddComponent runs before a label is set.
    std::string L() const { return label.empty() ? gameObject()->name : label; }
    void Awake() override { Log().push_back(L() + ".Awake"); }
    void OnEnable() override { Log().push_back(L() + ".OnEnable"); }
    void Start() override { Log().push_back(L() + ".Start"); }
    void Update() override {
        ++updates;
        Log().push_back(L() + ".Update");
    }
    void OnDisable() override { Log().push_back(L() + ".OnDisable"); }
    void OnDestroy() override { Log().push_back(L() + ".OnDestroy"); }
};

// Same as Recorder but ordered first, like a configuration reader.
class EarlyRecorder : public Recorder {};

// Holds references for the cloning tests.
class Linker : public Component {
  public:
    ObjectRef<GameObject> other;
    ObjectRef<Recorder> recorder;
    std::vector<ObjectRef<GameObject>> list;
    int value = 0;
};

inline void RegisterCoreTestTypes() {
    auto& r = TypeRegistry::Get();
    RegisterPlatformTypes(r);
    r.Type<Recorder>("Recorder").Field("label", &Recorder::label);
    r.Type<EarlyRecorder>("EarlyRecorder").Order(-100).Field("label", &EarlyRecorder::label);
    r.Type<Linker>("Linker")
        .Field("other", &Linker::other)
        .Field("recorder", &Linker::recorder)
        .Field("list", &Linker::list)
        .Field("value", &Linker::value);
}

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterCoreTestTypes();
        Time::Reset();
        Random::InitState(1);
        Log().clear();
        Scene::SetCurrent(&scene);
    }
    void TearDown() override { Scene::SetCurrent(nullptr); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60.0f);
    }
    Recorder* AddRecorder(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    // Entries of the log that start with a prefix, in order.
    static std::vector<std::string> Only(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& e : Log())
            if (e.size() >= suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
    static int IndexOf(const std::string& entry) {
        auto& l = Log();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == entry) return static_cast<int>(i);
        return -1;
    }

    Scene scene;
};

}  // namespace hl::coretest
