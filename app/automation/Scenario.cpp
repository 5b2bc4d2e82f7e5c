/*
 * Reads a JSON list of steps, checks all of it, then plays it against a running scene. FromText
 * looks up each step's kind in StepKinds and calls its check function, which reports problems
 * through a StepChecker; a Scenario comes back only if no error was added. Run then takes the
 * steps in order, wraps each in a StepRun and calls the run function of the same kind, stopping at
 * the first failure. The run functions read their keys without testing them again, so they depend
 * on the checks having passed. Steps advance the game through StepRun::Frame.
 */
#include "Scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "Autoplay.h"
#include "AutoplaySteering.h"
#include "ServiceSteps.h"
#include "StateDumpFile.h"
#include "UiSteps.h"
#include "game/crowd/CharacterParent.h"
#include "game/flow/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/CallJson.h"
#include "platform/data/FieldJson.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/store/SaveStore.h"

namespace hl {

namespace {

// Ten frames of 0.1 s add up to 0.9999999999999999, so without this slack a wait of 1 s would run
// an eleventh frame.
constexpr double kTimeEpsilon = 1e-6;  // frame times add up in binary
constexpr int kStallFrames = 36000;    // ten minutes of frames without game time moving
// In seconds of game time, for both forms of the until step when they give no timeout.
constexpr double kDefaultUntilTimeout = 10;

std::string Quote(std::string_view s) {
    std::string q(1, '\'');  // built up, not by "'" + s: GCC 12 warns falsely on that
    q.append(s);
    q += '\'';
    return q;
}

// An integer in [min, max]; like scene files, 3.0 counts as a whole number.
bool WholeNumber(const Json& j, double min, double max) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && std::floor(v) == v && v >= min && v <= max;
}

// ---- checking ---------------------------------------------------------------------------------

// Checks one step's keys before anything runs; every problem becomes a DataError at
// /steps/<index>/<key>.
class StepChecker {
  public:
    // Keeps references to the file name, the step and the error list, so it must not outlive them.
    // Nothing is read from the step here, which lets FromText build a checker before it knows that
    // the step is an object.
    StepChecker(const std::string& file, size_t index, const Json& step, DataErrors& errors)
        : file_(file), base_("/steps/" + std::to_string(index)), step_(step), errors_(errors) {}

    // With an empty key the error points at the step itself, as in /steps/3; otherwise at the
    // value, as in /steps/3/count.
    void Error(std::string_view key, std::string message) {
        errors_.push_back(
            {file_, base_ + (key.empty() ? "" : PointerKey(key)), std::move(message)});
    }

    // Returns the value when present, after noting the key as known.
    const Json* Get(const char* key, bool required) {
        // Noted even when the key is absent, so that the message in NoOtherKeys can also list the
        // optional keys.
        known_.push_back(key);
        auto it = step_.find(key);
        if (it == step_.end()) {
            // Reported on the step, since there is no value to point at.
            if (required) Error("", "missing key '" + std::string(key) + "'");
            return nullptr;
        }
        return &*it;
    }

    void Text(const char* key, bool required = true) {
        if (const Json* v = Get(key, required)) {
            if (!v->is_string())
                Error(key, "expected a string, got " + DescribeJson(*v));
            else if (v->get_ref<const std::string&>().empty())
                Error(key, "must not be empty");
        }
    }

    void Count(const char* key) {
        if (const Json* v = Get(key, true)) {
            // 1e12 lies far below 2^53, up to which a double holds whole numbers exactly, so
            // RunFrames can read the count as a double and cast it without loss.
            if (!WholeNumber(*v, 0, 1e12))
                Error(key, "expected a whole number >= 0, got " + DescribeJson(*v));
        }
    }

    void Seconds(const char* key, bool required) {
        if (const Json* v = Get(key, required)) {
            if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0)
                Error(key, "expected a number of seconds >= 0, got " + DescribeJson(*v));
        }
    }

    void Array(const char* key) {
        if (const Json* v = Get(key, false); v && !v->is_array())
            Error(key, "expected an array, got " + DescribeJson(*v));
    }

    // Even null passes, as the key only has to be present. Whether the value suits the field is
    // found out when the step runs.
    void Any(const char* key) { Get(key, true); }

    // A typo in a key must not silently change what a step does.
    void NoOtherKeys(const std::string& kind) {
        // Call this after the kind's check function, which fills known_ through Get; before it,
        // valid keys would be reported as unknown. "do" is exempt because FromText reads it
        // itself.
        for (auto it = step_.begin(); it != step_.end(); ++it) {
            if (it.key() == "do" ||
                std::find(known_.begin(), known_.end(), it.key()) != known_.end())
                continue;
            std::string keys;
            for (const auto& k : known_) keys += (keys.empty() ? "" : ", ") + k;
            Error(it.key(),
                  "unknown key '" + it.key() + "' for a " + kind + " step (it takes " + keys + ")");
        }
    }

  private:
    const std::string& file_;
    std::string base_;
    const Json& step_;
    DataErrors& errors_;
    std::vector<std::string> known_;
};

void CheckFrames(StepChecker& c) {
    c.Count("count");
}
void CheckWait(StepChecker& c) {
    c.Seconds("seconds", true);
}

// Without "object", StepComponent takes the first object that has the component.
void CheckTarget(StepChecker& c) {
    c.Text("object", false);
    c.Text("component");
}

// Checks only the shape of the step. Whether the method exists and takes these arguments is
// decided by FindCallable and ArgsFromJson when the step runs.
void CheckCall(StepChecker& c) {
    CheckTarget(c);
    c.Text("method");
    c.Array("args");
}

void CheckSet(StepChecker& c) {
    CheckTarget(c);
    c.Text("field");
    c.Any("value");
}

void CheckUntil(StepChecker& c) {
    if (const Json* event = c.Get("event", false)) {  // an events-log line instead of a field
        if (std::string why = EventPatternProblem(*event); !why.empty()) c.Error("event", why);
        c.Seconds("timeout", false);
        // Returning here leaves the keys of the field form unnoted, so a step with both "event"
        // and "component" is refused for an unknown key instead of having one of them ignored.
        return;
    }
    CheckTarget(c);
    c.Text("field");
    c.Any("equals");
    c.Seconds("timeout", false);
}

void CheckAds(StepChecker& c) {
    if (const Json* v = c.Get("outcome", true))
        if (std::string why = AdsOutcomeProblem(*v); !why.empty()) c.Error("outcome", why);
}

void CheckPlay(StepChecker& c) {
    c.Seconds("timeout", false);
}

void CheckPress(StepChecker& c) {
    c.Text("object");
}

void CheckDrag(StepChecker& c) {
    c.Text("object", false);
    for (const char* key : {"dx", "dy"})
        if (const Json* v = c.Get(key, true))
            if (std::string why = DragFractionProblem(*v); !why.empty()) c.Error(key, why);
    if (const Json* v = c.Get("frames", false))
        if (std::string why = DragFramesProblem(*v); !why.empty()) c.Error("frames", why);
}

// Notes no keys, so NoOtherKeys then refuses everything except "do".
void CheckRelease(StepChecker&) {}

void CheckKey(StepChecker& c) {
    c.Text("key");
}

void CheckDump(StepChecker& c) {
    c.Text("file");
}

void CheckStore(StepChecker& c) {
    c.Text("key");
    // Counts the keys that are present, valid or not. All four are looked up so that each is noted
    // as known: a step with "int" and "text" ends at 2 and gets the error below, not one about an
    // unknown key.
    int given = 0;
    if (const Json* v = c.Get("int", false)) {
        ++given;
        // RunStore casts the value to int, which is defined only within this range.
        if (!WholeNumber(*v, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max()))
            c.Error("int", "expected a whole number within int32, got " + DescribeJson(*v));
    }
    if (const Json* v = c.Get("real", false)) {
        ++given;
        // RunStore reads the value as a float, where a number such as 1e39 has no finite form.
        if (!v->is_number() || !std::isfinite(v->get<double>()) ||
            std::fabs(v->get<double>()) > std::numeric_limits<float>::max())
            c.Error("real", "expected a finite number within float range, got " + DescribeJson(*v));
    }
    if (const Json* v = c.Get("text", false)) {
        ++given;
        if (!v->is_string()) c.Error("text", "expected a string, got " + DescribeJson(*v));
    }
    if (const Json* v = c.Get("delete", false)) {
        ++given;
        // false is refused, because RunStore goes by which key is present and would delete anyway.
        if (*v != true) c.Error("delete", "expected true, got " + DescribeJson(*v));
    }
    if (given != 1) c.Error("", "give exactly one of \"int\", \"real\", \"text\" or \"delete\"");
}

// ---- running ----------------------------------------------------------------------------------

struct StepRun {
    // Both references are borrowed from Scenario::Run for the length of one step.
    ScenarioContext& context;
    const Json& step;
    std::string where;  // "file: step 3 (call)", for lines the step reports
    // Set by Fail, or by the step functions that receive it as an argument. Scenario::Run puts
    // `where` in front of it.
    std::string error;

    Scene& scene() const { return context.scene; }
    // An absent key reads as an empty string.
    std::string Str(const char* key) const { return step.value(key, std::string()); }
    // Returns false so that a run function can store its reason and leave in one statement.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }
    // One frame, unless the scene has asked to quit.
    bool Frame() {
        // Asked before the frame, not after it, so a quit during the last frame that a step needs
        // does not fail that step.
        if (context.quitRequested()) return Fail("the scene has quit; no more frames run");
        context.stepFrame();
        return true;
    }
};

// Runs frames until `done` (checked after each frame) or `seconds` of game time have passed;
// with `expire` false, reaching the time is the goal rather than a failure.
bool RunFramesFor(StepRun& r, double seconds, const std::function<bool()>& done, bool expire,
                  const std::function<std::string()>& timeoutMessage) {
    const double deadline = Time::timeD + seconds;
    double lastTime = Time::timeD;
    int stalled = 0;
    // A wait of 0 s succeeds without running a frame. With `expire` true this is skipped, so an
    // until step with timeout 0 still gets one frame and one look at its condition.
    if (!expire && Time::timeD + kTimeEpsilon >= deadline) return true;
    for (;;) {
        if (!r.Frame()) return false;
        // Tested before the deadline, so a condition met in the very frame that reaches the
        // deadline still counts as success.
        if (done && done()) return true;
        if (Time::timeD + kTimeEpsilon >= deadline) return expire ? r.Fail(timeoutMessage()) : true;
        // Counts frames in a row that end at the same game time; a single frame that moves it
        // starts the count again. The deadline is in game time too, so without this limit a game
        // whose clock stands still would keep the loop running forever.
        stalled = Time::timeD == lastTime ? stalled + 1 : 0;
        lastTime = Time::timeD;
        if (stalled >= kStallFrames)
            return r.Fail("game time has not advanced for " + std::to_string(kStallFrames) +
                          " frames (timeScale " + std::to_string(Time::timeScale) + ")");
    }
}

bool RunFrames(StepRun& r) {
    const auto count = static_cast<int64_t>(r.step["count"].get<double>());
    // A count of 0 succeeds without running a frame.
    for (int64_t i = 0; i < count; ++i)
        if (!r.Frame()) return false;
    return true;
}

bool RunWait(StepRun& r) {
    // Both callbacks may be null here: `done` is tested before it is called, and timeoutMessage is
    // called only when `expire` is true.
    return RunFramesFor(r, r.step["seconds"].get<double>(), nullptr, false, nullptr);
}

const TypeInfo* StepType(StepRun& r) {
    const std::string name = r.Str("component");
    // Looked up only now, so a misspelt component name passes the reading of the scenario and
    // fails when its step is reached.
    const TypeInfo* type = TypeRegistry::Get().Find(name);
    if (!type) r.Fail("unknown component type " + Quote(name));
    return type;
}

// The step's component: on `object` when named, else on the first object that has the type.
// Null with `why` set when there is none.
Component* StepComponent(StepRun& r, const TypeInfo& type, std::string& why) {
    if (r.step.contains("object")) {
        const std::string path = r.Str("object");
        GameObject* go = r.scene().Find(path);
        if (!go) {
            why = "no object " + Quote(path);
            return nullptr;
        }
        Component* c = go->GetComponent(type.name);
        // The search ends at the named object, even if others have the component.
        if (!c) why = Quote(go->Path()) + " has no component " + type.name;
        return c;
    }
    Component* found = nullptr;
    // The walk goes on after a match; the test of `found` is what keeps the first one.
    r.scene().ForEachObject([&](GameObject& go) {
        if (!found) found = go.GetComponent(type.name);
    });
    if (!found) why = "no object has a component " + type.name;
    return found;
}

const FieldInfo* StepField(StepRun& r, const TypeInfo& type) {
    const std::string name = r.Str("field");
    const FieldInfo* field = type.FindField(name);
    if (!field) r.Fail("unknown field " + Quote(name) + " of " + type.name);
    return field;
}

// Names the target in messages as path.Component.field. A null field leaves the last part off.
std::string Describe(const Component& c, const FieldInfo* field) {
    std::string s = c.gameObject()->Path() + "." + c.type()->name;
    if (field) s += "." + field->name;
    return s;
}

bool RunCall(StepRun& r) {
    const TypeInfo* type = StepType(r);
    if (!type) return false;
    std::string why;
    Component* c = StepComponent(r, *type, why);
    if (!c) return r.Fail(why);
    // A step without "args" calls the method with an empty list.
    const Json args = r.step.value("args", Json::array());
    const std::string method = r.Str("method");
    const MethodInfo* m = FindCallable(*type, method, args, why);
    if (!m) return r.Fail(why);
    std::vector<Arg> values;
    if (!ArgsFromJson(*m, args, r.scene(), values, why))
        return r.Fail(Describe(*c, nullptr) + "." + method + ": " + why);
    // Described before the call: it may destroy the component (a reload).
    const std::string target = Describe(*c, nullptr) + "." + method;
    const Arg result = m->invoke(*c, values);
    // A method without a result type reports nothing, and neither does a context without a report
    // function.
    if (m->result && r.context.report)
        r.context.report(r.where + ": " + target + " returned " +
                         ArgToJson(*m->result, result).dump());
    return true;
}

bool RunSet(StepRun& r) {
    const TypeInfo* type = StepType(r);
    if (!type) return false;
    // Resolved before the component, so a wrong field name is reported as such even when no object
    // has the component.
    const FieldInfo* field = StepField(r, *type);
    if (!field) return false;
    std::string why;
    Component* c = StepComponent(r, *type, why);
    if (!c) return r.Fail(why);
    const TemplateLibrary& templates = r.context.templates;
    Scene& scene = r.scene();
    // Turns a reference inside the value into an object. A string is a path in the scene, while
    // {"template": "X"} names an entry of the template library. If neither leads to an object,
    // `error` is set and null returned.
    RefResolver resolve = [&](const Json& ref, std::string& error) -> Object* {
        if (ref.is_string()) {
            const std::string path = ref.get<std::string>();
            GameObject* go = scene.Find(path);
            if (!go) error = "no object at " + Quote(path);
            return go;
        }
        // The size test refuses a reference with keys besides "template", in keeping with the
        // strict keys of the steps.
        if (ref.is_object() && ref.size() == 1 && ref.contains("template") &&
            ref["template"].is_string()) {
            const std::string name = ref["template"].get<std::string>();
            GameObject* t = templates.Find(name);
            if (!t) error = "no template " + Quote(name);
            return t;
        }
        error = "expected null, an object path or {\"template\": name}, got " + DescribeJson(ref);
        return nullptr;
    };
    if (!FieldFromJson(*field->type, field->ptr(*c), r.step["value"], resolve, why))
        return r.Fail(Describe(*c, field) + ": " + why);
    return true;
}

// JSON equality where real numbers match within a float's rounding (1e-5, relative above 1);
// whole numbers match exactly, so a counter of 100000 never equals 100001.
bool RoughlyEqual(const Json& a, const Json& b) {
    // Has to come before the tolerance below: for 100000 and 100001 that would allow a difference
    // of 1e-5 * 100001 = 1.00001 and call them equal.
    if (a.is_number_integer() && b.is_number_integer()) return a == b;
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // For 200 and 200.001 the allowance is about 0.002, so they match; for 0 and 0.001 it
        // stays at 1e-5, so they do not. An integer compared with a real number also ends up here,
        // so 3 equals 3.0.
        return std::fabs(x - y) <= 1e-5 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        // Elements are compared by position, each with its own tolerance.
        for (size_t i = 0; i < a.size(); ++i)
            if (!RoughlyEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // The sizes are equal, so finding each key of `a` in `b` proves that both have the same
        // keys.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !RoughlyEqual(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

// Waits for an events-log line written from the step's start on.
bool RunUntilEvent(StepRun& r) {
    const Json& event = r.step["event"];
    const double timeout = r.step.value("timeout", kDefaultUntilTimeout);
    // Has to exist before the first frame runs, or lines written during that frame could be
    // missed.
    EventWatch watch(event);
    if (!watch.watching()) return r.Fail("no events log is running");
    auto timedOut = [&]() {
        std::ostringstream s;
        s << "timed out after " << timeout << " s waiting for an event " << event.dump();
        return s.str();
    };
    auto seen = [&]() { return watch.seen(); };
    return RunFramesFor(r, timeout, seen, true, timedOut);
}

bool RunUntil(StepRun& r) {
    if (r.step.contains("event")) return RunUntilEvent(r);
    const TypeInfo* type = StepType(r);
    if (!type) return false;
    const FieldInfo* field = StepField(r, *type);
    if (!field) return false;
    const Json& expected = r.step["equals"];
    const double timeout = r.step.value("timeout", kDefaultUntilTimeout);
    // The target is looked up after every frame: it may be spawned, replaced or reloaded.
    std::string last;
    // Each look overwrites `last`, so a timeout message ends with what the final look found: the
    // field's value, or the reason why there was no component.
    auto done = [&]() {
        std::string why;
        Component* c = StepComponent(r, *type, why);
        if (!c) {
            // A missing component does not fail the step; it only means waiting another frame.
            last = why;
            return false;
        }
        const Json value = FieldToJson(*field->type, field->ptr(*c));
        last = Describe(*c, field) + " is " + value.dump();
        return RoughlyEqual(value, expected);
    };
    auto timedOut = [&]() {
        std::ostringstream s;
        s << "timed out after " << timeout << " s waiting for " << type->name << "." << field->name
          << " to equal " << expected.dump() << ": " << last;
        return s.str();
    };
    // `done` is first called after a frame, so this step takes at least one frame even when the
    // field already has the value.
    return RunFramesFor(r, timeout, done, true, timedOut);
}

bool RunStore(StepRun& r) {
    KeyValueStore* store = SaveStore::Get();
    if (!store) return r.Fail("no save store is installed");
    const std::string key = r.Str("key");
    bool ok = false;
    // CheckStore let exactly one of the four keys through, so the last branch needs no test of its
    // own. The int is read as a double because 3.0 is accepted as a whole number too.
    if (r.step.contains("int"))
        ok = store->SetInt(key, static_cast<int>(r.step["int"].get<double>()));
    else if (r.step.contains("real"))
        ok = store->SetFloat(key, r.step["real"].get<float>());
    else if (r.step.contains("text"))
        ok = store->SetString(key, r.step["text"].get<std::string>());
    else
        ok = store->DeleteKey(key);
    if (!ok)
        return r.Fail("the store refused the write of " + Quote(key) + ": " + store->LastError());
    return true;
}

bool RunAds(StepRun& r) {
    return RunAdsStep(r.step, r.error);
}

bool RunPress(StepRun& r) {
    // The lambda lends out Frame, so frames run inside the press are also refused once the scene
    // has quit.
    return RunPressStep(
        r.scene(), r.step, [&r] { return r.Frame(); }, r.error);
}

bool RunDrag(StepRun& r) {
    return RunDragStep(
        r.scene(), r.step, [&r] { return r.Frame(); }, r.error);
}

bool RunRelease(StepRun& r) {
    // There is no error argument, so the reason for a failure is the one that Frame stores in
    // r.error.
    return RunReleaseStep(r.scene(), [&r] { return r.Frame(); });
}

bool RunKey(StepRun& r) {
    return RunKeyStep(r.scene(), r.step, [&r] { return r.Frame(); });
}

// Steers the crowd as the autoplay driver does until the level in play is won or lost.
bool RunPlay(StepRun& r) {
    // A copy of the reference, so the step keeps watching the level it started with even if
    // LevelController::instance changes meanwhile.
    const ObjectRef<LevelController> level = LevelController::instance;
    if (!level) return r.Fail("no level is being played");
    AutoplaySteering steering;
    const double timeout = r.step.value("timeout", kAutoplayLevelLimit);
    const bool ended = RunFramesFor(
        r, timeout,
        [&] {
            // A level that no longer exists counts as ended, just like one that was won or lost.
            if (!level || level->isSuccess || level->isFail) return true;
            // This runs after a frame and queues the drag for the next one, so the first frame of
            // the step passes without steering. While there is no crowd, frames simply go by.
            if (CharacterParent* crowd = CharacterParent::instance.get())
                steering.Steer(r.scene(), *crowd);
            return false;
        },
        true,
        [timeout] {
            return "the level has not ended after " + std::to_string(timeout) + " s of play";
        });
    // The result is held in `ended` so that the finger is lifted after a timeout or a quit as
    // well.
    steering.Release(r.scene());
    return ended;
}

bool RunDump(StepRun& r) {
    std::string error;
    if (!WriteStateDump(r.scene(), r.Str("file"), error)) return r.Fail(error);
    return true;
}

// `check` is called while the scenario is read and `run` when its turn comes. A new kind of step
// needs both functions and one entry in the map below.
struct StepKind {
    void (*check)(StepChecker&);
    bool (*run)(StepRun&);
};

// Every step a scenario may use, by its "do".
const std::map<std::string, StepKind, std::less<>>& StepKinds() {
    // Built on the first call and shared from then on, by the reading and the running alike.
    static const std::map<std::string, StepKind, std::less<>> kinds = {
        {"frames", {CheckFrames, RunFrames}},    {"wait", {CheckWait, RunWait}},
        {"call", {CheckCall, RunCall}},          {"set", {CheckSet, RunSet}},
        {"store", {CheckStore, RunStore}},       {"until", {CheckUntil, RunUntil}},
        {"dump", {CheckDump, RunDump}},          {"ads", {CheckAds, RunAds}},
        {"press", {CheckPress, RunPress}},       {"drag", {CheckDrag, RunDrag}},
        {"release", {CheckRelease, RunRelease}}, {"key", {CheckKey, RunKey}},
        {"play", {CheckPlay, RunPlay}},
    };
    return kinds;
}

std::string KnownKinds() {
    std::string names;
    // The map is sorted by name, so the list is alphabetical, from "ads" to "wait".
    for (const auto& [name, kind] : StepKinds()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace

std::unique_ptr<Scenario> Scenario::Read(const std::string& path, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(
            {path, "", std::string("cannot read the scenario: ") + std::strerror(errno)});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path, errors);
}

std::unique_ptr<Scenario> Scenario::FromText(std::string_view text, std::string fileName,
                                             DataErrors& errors) {
    // The caller's list may already hold errors from elsewhere; only those added from here on make
    // this reading fail.
    const size_t before = errors.size();
    Json root;
    std::string syntax;
    if (!ParseJson(text, root, syntax)) {
        errors.push_back({fileName, "", syntax});
        return nullptr;
    }
    if (!root.is_object()) {
        errors.push_back(
            {fileName, "", "expected an object with \"steps\", got " + DescribeJson(root)});
        return nullptr;
    }
    // Does not return on a stray key, so the problems in the steps are reported in the same pass.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "steps")
            errors.push_back({fileName, PointerKey(it.key()),
                              "unknown key '" + it.key() + "' (a scenario has only \"steps\")"});
    auto steps = root.find("steps");
    if (steps == root.end()) {
        errors.push_back({fileName, "", "missing key 'steps'"});
        return nullptr;
    }
    if (!steps->is_array()) {
        errors.push_back({fileName, "/steps", "expected an array, got " + DescribeJson(*steps)});
        return nullptr;
    }
    for (size_t i = 0; i < steps->size(); ++i) {
        const Json& step = (*steps)[i];
        StepChecker check(fileName, i, step, errors);
        if (!step.is_object()) {
            check.Error("", "expected an object, got " + DescribeJson(step));
            // Gives up on this step only. The loop goes on, so that one reading reports the
            // problems of all steps.
            continue;
        }
        auto kind = step.find("do");
        if (kind == step.end()) {
            check.Error("", "missing key 'do'");
            continue;
        }
        if (!kind->is_string()) {
            check.Error("do", "expected a string, got " + DescribeJson(*kind));
            continue;
        }
        // A step this build cannot do would stop the run halfway, after the steps before it.
        auto known = StepKinds().find(kind->get<std::string>());
        if (known == StepKinds().end()) {
            check.Error("do", "unknown step '" + kind->get<std::string>() +
                                  "'; known steps: " + KnownKinds());
            continue;
        }
        known->second.check(check);
        check.NoOtherKeys(known->first);
    }
    if (errors.size() != before) return nullptr;
    auto scenario = std::unique_ptr<Scenario>(new Scenario());
    // The name is moved away only here, after the last error that needs it.
    scenario->file_ = std::move(fileName);
    // Copies the steps, because `root` ends with this function.
    scenario->steps_.assign(steps->begin(), steps->end());
    return scenario;
}

bool Scenario::Run(ScenarioContext& context, std::string& failure) const {
    // An empty list of steps succeeds without running a frame.
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Json& step = steps_[i];
        const std::string kind = step["do"].get<std::string>();
        // The index counts from 0, as in the /steps/<index> paths of the checker, so the third
        // step is reported as "step 2".
        StepRun run{context, step, file_ + ": step " + std::to_string(i) + " (" + kind + ")", {}};
        // Read refused unknown kinds.
        if (!StepKinds().at(kind).run(run)) {
            failure = run.where + ": " + run.error;
            return false;
        }
    }
    return true;
}

}  // namespace hl
