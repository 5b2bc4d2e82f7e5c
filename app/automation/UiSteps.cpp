/*
 * Turns UI steps into pointer and key input queued on the scene's EventSystem, then runs frames so
 * that the scene handles it. Press, and a drag that names an object, first go through
 * ElementCentre, which refuses an element the pointer could not reach. The pointer's held state
 * and position live in the EventSystem, not here, so a drag can carry on from an earlier one and a
 * release can end it.
 */
#include "UiSteps.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

namespace hl {

namespace {

std::string Quote(const std::string& s) {
    std::string q(1, '\'');
    q += s;
    q += '\'';
    return q;
}

std::string Point(const Vector2& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.y);
    return buf;
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Climbs from `go` to its root, so a hit on a button's label counts as a hit on the button; a null
// `go` is within nothing.
bool IsWithin(const GameObject* go, const GameObject& root) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (t == &root.transform()) return true;
    return false;
}

// The centre of the element at `path`, where a player could put a finger on it: shown, a UI
// element, its Button usable, and nothing else caught by the pointer there.
bool ElementCentre(Scene& scene, const std::string& path, Vector2& centre, std::string& error) {
    GameObject* go = scene.Find(path);
    if (!go) return Fail(error, "no object " + Quote(path));
    if (!go->activeInHierarchy()) return Fail(error, Quote(go->Path()) + " is hidden");
    const auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return Fail(error, Quote(go->Path()) + " is no UI element (it has no RectTransform)");
    // Only an element with a Button of its own is tested here; one without passes on to the hit
    // test.
    if (const Button* b = go->GetComponent<Button>(); b && (!b->interactable || !b->enabled()))
        return Fail(error, Quote(go->Path()) + " is not interactable");

    EventSystem& events = scene.System<EventSystem>();
    centre = rt->ScreenRectOn(events.screenSize()).center();
    // Tested with the same screen size that placed the centre, so both are in the same
    // coordinates.
    const GameObject* hit = HitTest(scene, centre, events.screenSize());
    if (!IsWithin(hit, *go)) {
        if (!hit)
            return Fail(error, "nothing catches the pointer at the centre " + Point(centre) +
                                   " of " + Quote(go->Path()) +
                                   " (no raycast target there, or no area)");
        return Fail(error, Quote(hit->Path()) + " lies over " + Quote(go->Path()) +
                               " at its centre " + Point(centre));
    }
    return true;
}

}  // namespace

std::string DragFractionProblem(const Json& value) {
    // Either sign is allowed, up to 100 screens; the finite test also keeps infinities out of the
    // pointer's position.
    if (value.is_number() && std::isfinite(value.get<double>()) &&
        std::fabs(value.get<double>()) <= 100)
        return "";
    return "expected a fraction of the screen (a number), got " + DescribeJson(value);
}

std::string DragFramesProblem(const Json& value) {
    if (value.is_number()) {
        const double v = value.get<double>();
        // A value such as 10.0 passes, being whole; the upper bound keeps the later cast to
        // int64_t in range.
        if (std::isfinite(v) && std::floor(v) == v && v >= 1 && v <= 1e6) return "";
    }
    return "expected a whole number of frames >= 1, got " + DescribeJson(value);
}

bool RunPressStep(Scene& scene, const Json& step, const FrameRunner& frame, std::string& error) {
    Vector2 centre;
    if (!ElementCentre(scene, step.value("object", std::string()), centre, error)) return false;
    EventSystem& events = scene.System<EventSystem>();
    // Both are queued before the frame runs, so that one frame handles the whole press.
    events.PointerDown(centre);
    events.PointerUp(centre);
    return frame();
}

bool RunDragStep(Scene& scene, const Json& step, const FrameRunner& frame, std::string& error) {
    EventSystem& events = scene.System<EventSystem>();
    const Vector2 screen = events.screenSize();
    if (step.contains("object")) {
        // Asks about the queued state, which counts input that no frame has handled yet.
        if (events.queuedPointerHeld())
            return Fail(error,
                        "the pointer is already down; release it before a drag that starts "
                        "on an object");
        Vector2 centre;
        if (!ElementCentre(scene, step["object"].get<std::string>(), centre, error)) return false;
        events.PointerDown(centre);
    } else if (!events.queuedPointerHeld()) {
        events.PointerDown(screen * 0.5f);
    }
    // Read after the press above, so a new drag starts from the point just pressed and a continued
    // one from where the last left off.
    const Vector2 from = events.queuedPointerPosition();
    const Vector2 by(step["dx"].get<float>() * screen.x, step["dy"].get<float>() * screen.y);
    // Read as a double because the check lets 10.0 through as well as 10.
    const auto frames = static_cast<int64_t>(step.value("frames", 1.0));
    for (int64_t i = 1; i <= frames; ++i) {
        // From the start each time, so that the end point is exact.
        events.PointerMove(from + by * static_cast<float>(static_cast<double>(i) / frames));
        if (!frame()) return false;
    }
    return true;
}

bool RunReleaseStep(Scene& scene, const FrameRunner& frame) {
    EventSystem& events = scene.System<EventSystem>();
    // Succeeds without running a frame, so a spare release costs no game time.
    if (!events.queuedPointerHeld()) return true;
    events.PointerUp(events.queuedPointerPosition());
    return frame();
}

bool RunKeyStep(Scene& scene, const Json& step, const FrameRunner& frame) {
    EventSystem& events = scene.System<EventSystem>();
    const std::string key = step["key"].get<std::string>();
    events.KeyDown(key);
    if (!frame()) return false;
    // Queued after the frame, so the key counts as held throughout it and the next frame to run
    // sees it go up; when the frame fails, the key is left down.
    events.KeyUp(key);
    return true;
}

}  // namespace hl
