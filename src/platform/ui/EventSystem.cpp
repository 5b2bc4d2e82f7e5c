/*
 * Queues raw pointer and key events and, once per input phase, replays them in order as handler
 * calls on scene objects. A press fixes its targets by hit test, and moves and the release then go
 * to those targets until the release clears them. The queued state changes as soon as input is
 * fed, while the processed state changes only as events are replayed, so the two can differ until
 * the next input phase.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/ui/UiHitTest.h"

namespace hl {

namespace {

// Names are lowered both when queued and when looked up, so any case matches. The cast to unsigned
// char is needed because tolower is undefined for negative values other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), Lower(key)) != keys.end();
}

template <class I>
bool Implements(const GameObject& go) {
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The first object from `from` up that has an enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (Implements<I>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

// An object with just one of the three drag interfaces qualifies, so a component that handles only
// OnDrag still receives its drags. One object is chosen for all three kinds.
GameObject* FindDragHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = *t->gameObject();
        if (Implements<IBeginDragHandler>(go) || Implements<IDragHandler>(go) ||
            Implements<IEndDragHandler>(go))
            return &go;
    }
    return nullptr;
}

// Calls every enabled handler of I on go; a handler may hide or destroy the others.
template <class I, class F>
void Send(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return;
    // Targets are gathered before any call, because a handler may change the component list. Each
    // reference is resolved again just before its call, so components destroyed or disabled by an
    // earlier handler are skipped.
    std::vector<ObjectRefBase> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (const ObjectRefBase& ref : targets) {
        auto* c = static_cast<Component*>(ref.GetObject());
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    }
}

}  // namespace

void EventSystem::SetScreenSize(const Vector2& size) {
    // A size that is not positive is ignored and the last valid one stays.
    if (size.x > 0 && size.y > 0) screen_ = size;
}

Vector2 EventSystem::ScreenSizeOf(const Scene* scene) {
    if (const EventSystem* es = scene ? scene->FindSystem<EventSystem>() : nullptr)
        return es->screenSize();
    return Vector2(kReferenceWidth, kReferenceHeight);
}

void EventSystem::PointerDown(const Vector2& position) {
    // Only the queue and the queued state change here; handlers run later, in Run.
    queue_.push_back({Kind::Down, position, {}});
    queuedHeld_ = true;
    queuedPosition_ = position;
}

void EventSystem::PointerMove(const Vector2& position) {
    queue_.push_back({Kind::Move, position, {}});
    queuedPosition_ = position;
}

void EventSystem::PointerUp(const Vector2& position) {
    queue_.push_back({Kind::Up, position, {}});
    queuedHeld_ = false;
    queuedPosition_ = position;
}

void EventSystem::KeyDown(std::string_view key) {
    queue_.push_back({Kind::KeyDown, {}, Lower(key)});
}

void EventSystem::KeyUp(std::string_view key) {
    queue_.push_back({Kind::KeyUp, {}, Lower(key)});
}

bool EventSystem::GetKey(std::string_view key) const {
    return Has(keysHeld_, key);
}

bool EventSystem::GetKeyDown(std::string_view key) const {
    return Has(keysDown_, key);
}

bool EventSystem::GetKeyUp(std::string_view key) const {
    return Has(keysUp_, key);
}

float EventSystem::ThresholdPixels() const {
    // On a screen 540 pixels wide the default of 10 becomes 10 * 540 / 1080 = 5 pixels.
    return dragThreshold * screen_.x / kReferenceWidth;
}

PointerEventData EventSystem::Data() const {
    PointerEventData d;
    d.position = position_;
    d.delta = delta_;
    d.pressPosition = pressPosition_;
    d.dragging = dragging_;
    d.pressed = pressed_.get();
    return d;
}

void EventSystem::Down(const Vector2& p) {
    if (held_) Up(position_);  // a lost release: finish the old press first
    // Must come before position_ is overwritten, since it is measured from the previous event.
    delta_ = p - position_;
    position_ = pressPosition_ = p;
    held_ = true;
    wentDown_ = true;
    dragging_ = false;
    GameObject* hit = HitTest(*scene_, p, screen_);
    pressed_ = hit;
    // Each kind of handler is searched for separately, so one press can send its up, click and
    // drag to different ancestors of the hit element.
    upTarget_ = FindHandler<IPointerUpHandler>(hit);
    clickTarget_ = FindHandler<IPointerClickHandler>(hit);
    dragTarget_ = FindDragHandler(hit);
    const PointerEventData d = Data();
    Send<IPointerDownHandler>(FindHandler<IPointerDownHandler>(hit),
                              [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(const Vector2& p) {
    delta_ = p - position_;
    position_ = p;
    if (!held_) return;
    // Without a drag target dragging_ stays false, so a press that wanders off and comes back can
    // still click.
    if (!dragging_ && dragTarget_) {
        const Vector2 moved = p - pressPosition_;
        const float threshold = ThresholdPixels();
        // Comparing squares avoids a square root; a move of exactly the threshold counts as a
        // drag.
        if (moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            dragging_ = true;
            const PointerEventData d = Data();
            Send<IBeginDragHandler>(dragTarget_.get(),
                                    [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        }
    }
    if (dragging_ && (delta_.x != 0 || delta_.y != 0)) {
        const PointerEventData d = Data();
        Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Up(const Vector2& p) {
    // A release without a press only updates the position: no handler is called and wentUp_ stays
    // false.
    if (!held_) {
        position_ = p;
        return;
    }
    // The last stretch counts as a move, so it can begin a drag. On the reference screen, down at
    // x = 0 and up at x = 30 with no move between is a drag, not a click.
    if (p != position_) Move(p);
    delta_ = Vector2(0, 0);
    held_ = false;
    wentUp_ = true;
    // Taken while dragging_ is still set, so the up and end-drag handlers can tell that a drag
    // took place.
    const PointerEventData d = Data();
    Send<IPointerUpHandler>(upTarget_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* click = clickTarget_.get();
    // The hit test runs after the up handlers, so it sees the scene as they left it. Comparing
    // handlers rather than hit elements lets the pointer end on another child of the same button.
    if (!dragging_ && click &&
        FindHandler<IPointerClickHandler>(HitTest(*scene_, p, screen_)) == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (dragging_)
        Send<IEndDragHandler>(dragTarget_.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    dragging_ = false;
    pressed_ = nullptr;
    upTarget_ = nullptr;
    clickTarget_ = nullptr;
    dragTarget_ = nullptr;
}

void EventSystem::Process(const Event& e) {
    switch (e.kind) {
        case Kind::Down:
            Down(e.position);
            break;
        case Kind::Move:
            Move(e.position);
            break;
        case Kind::Up:
            Up(e.position);
            break;
        case Kind::KeyDown:
            // A repeated key down adds no second entry to the held keys, but counts as a new
            // GetKeyDown in its frame.
            if (!Has(keysHeld_, e.key)) keysHeld_.push_back(e.key);
            if (!Has(keysDown_, e.key)) keysDown_.push_back(e.key);
            break;
        case Kind::KeyUp:
            // keysDown_ is left alone, so a key tapped within one frame still reports GetKeyDown,
            // although GetKey is already false.
            std::erase(keysHeld_, e.key);
            if (!Has(keysUp_, e.key)) keysUp_.push_back(e.key);
            break;
    }
}

void EventSystem::Run(Phase phase, Scene& scene) {
    if (phase != Phase::Input) return;
    // The per-frame results are cleared even when no event is queued; otherwise last frame's would
    // show again.
    keysDown_.clear();
    keysUp_.clear();
    wentDown_ = wentUp_ = false;
    // Down and Up dereference scene_ for their hit tests, so they may run only between here and
    // the reset below.
    scene_ = &scene;
    // Handlers may feed more input; that waits for the next frame.
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) Process(e);
    scene_ = nullptr;
}

// held_, the key state and the queue survive. The later release still sets wentUp_, but with its
// targets cleared it calls no handler.
void EventSystem::Clear(Scene&) {
    // The objects are gone; a finger still down stays down but presses nothing new.
    dragging_ = false;
    pressed_ = nullptr;
    upTarget_ = nullptr;
    clickTarget_ = nullptr;
    dragTarget_ = nullptr;
}

}  // namespace hl
