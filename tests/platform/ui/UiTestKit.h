/*
 * Lets a test press at screen points and read back what the UI delivered. The fixture registers
 * the two recording components, so a scene's JSON can name them as UiProbe and UiCounter. A click
 * hands a down and an up to the scene's event system and steps one frame; the test then reads the
 * probe's log or the counter's fields.
 */
#pragma once
// A UI scene on the reference screen, loaded from JSON, with a probe that records the pointer
// events it gets and a counter that event lists call.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"
#include "support/SceneFixture.h"

namespace hl::uitest {

class Probe final : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
  public:
    std::vector<std::string> log;

    // The casts cut the fraction toward zero, so OnDrag with a delta of (3.7, -2.2) logs
    // "drag(3,-2)".
    static std::string Delta(const char* what, const PointerEventData& d) {
        return std::string(what) + "(" + std::to_string(static_cast<int>(d.delta.x)) + "," +
               std::to_string(static_cast<int>(d.delta.y)) + ")";
    }
    void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(const PointerEventData& d) override { log.push_back(Delta("begin", d)); }
    void OnDrag(const PointerEventData& d) override { log.push_back(Delta("drag", d)); }
    void OnEndDrag(const PointerEventData&) override { log.push_back("end"); }
};

class Counter final : public Component {
  public:
    int hits = 0;
    std::vector<float> values;
    std::vector<int> frames;  // frame of each hit

    void Hit();
    void Take(float v) { values.push_back(v); }
};

class UiFixture : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        TypeRegistry& r = TypeRegistry::Get();
        RegisterUiTypes(r);
        r.Type<Probe>("UiProbe");
        r.Type<Counter>("UiCounter")
            .Field("hits", &Counter::hits)
            .Method("Hit", &Counter::Hit)
            .Method("Take", &Counter::Take);
    }

    EventSystem& events() { return scene.System<EventSystem>(); }
    // A missing object adds a test failure but does not end the test, so the caller can still get
    // null.
    GameObject* Get(const std::string& path) {
        GameObject* go = scene.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // It returns a reference, so it has no null to hand back: a missing object or component
    // throws, which leaves the test body at once.
    template <class T>
    T& Comp(const std::string& path) {
        GameObject* go = Get(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error(path + " lacks the component");
        return *c;
    }

    // A press and release at p, processed in one frame.
    void Click(Vector2 p) {
        events().PointerDown(p);
        events().PointerUp(p);
        Step();
    }
};

}  // namespace hl::uitest
