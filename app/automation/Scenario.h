#pragma once
// A scenario drives a headless run step by step, for tests and for reproducing a play session:
//
//   {"steps": [
//     {"do": "frames", "count": 10},
//     {"do": "wait", "seconds": 2.5},
//     {"do": "call", "object": "GameManager", "component": "GameManager", "method": "StartGame"},
//     {"do": "call", "object": "CharacterParent", "component": "CharacterParent",
//      "method": "CharacterSpawn", "args": [3, true]},
//     {"do": "set", "object": "CharacterParent", "component": "CharacterParent",
//      "field": "activeGunIndex", "value": 1},
//     {"do": "store", "key": "GoldCounter", "int": 120},
//     {"do": "store", "key": "Name", "text": "x"}, {"do": "store", "key": "R", "real": 1.5},
//     {"do": "store", "key": "K", "delete": true},
//     {"do": "until", "object": "CharacterParent", "component": "CharacterParent",
//      "field": "isMoving", "equals": false, "timeout": 120},
//     {"do": "dump", "file": "state.json"}
//   ]}
//
// frames   run `count` frames (an integer >= 0).
// wait     run frames until `seconds` of game time (scaled) have passed.
// call     call a registered method; `args` (optional, default []) are JSON values matched to its
//          parameters: numbers, booleans, texts, enumeration names, objects by path or name,
//          [x, y, z] for a point, arrays for lists, objects of named members for a record, and
//          {"object", "component", "method"} for a callback (the method gets the value called
//          back). A method that is a routine starts on its component; one that returns a value
//          or an object prints "file: step 3 (call): Path.Component.Method returned <JSON>"
//          (an object by its path, null for none).
// set      write a registered field, with the value formats of scene files.
// store    write a key of the save store: exactly one of "int", "real", "text", or
//          "delete": true.
// until    run frames, checking after each whether the field's value (in the dump format)
//          equals `equals` (real numbers within 1e-5, relative above 1); fails after `timeout`
//          seconds of game time (default 10).
//          A missing object counts as "not yet"; an unknown component type or field fails.
// dump     write the state dump to `file` (relative to the current folder).
// ads, and until with "event": see ServiceSteps.h.
// press, drag, release and key (the UI as a player works it): see UiSteps.h.
//
// `object` is a path of names from a root ("Canvas/PanelMain/ButtonStart") or a bare name (the
// first object of that name, depth first, active or not). Without `object`, a step acts on the
// first object that has the component, active or not.
//
// The file is checked before anything runs (bad JSON, missing or unknown keys, wrong types:
// "file: /steps/3/count: ..."). At run time a step that names something unknown, an unknown
// "do", or an `until` that times out stops the run with "file: step 3 (until): ...". Once the
// scene has asked to quit no more frames run, and a step that needs one fails. A wait or until
// also fails when game time stops advancing for 36000 frames (a timeScale of 0).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace hl {

class Scene;
class TemplateLibrary;

// What a scenario acts on. `stepFrame` runs one frame; `quitRequested` tells whether the scene
// has asked to quit (after which no frame may run); `report` (optional) takes the lines steps
// print, such as a call's result.
struct ScenarioContext {
    Scene& scene;
    const TemplateLibrary& templates;
    std::function<void()> stepFrame;
    std::function<bool()> quitRequested;
    std::function<void(const std::string&)> report = nullptr;
};

class Scenario {
  public:
    // Reads and checks a scenario file; null with every problem in `errors`.
    static std::unique_ptr<Scenario> Read(const std::string& path, DataErrors& errors);
    static std::unique_ptr<Scenario> FromText(std::string_view text, std::string fileName,
                                              DataErrors& errors);

    const std::string& file() const { return file_; }
    size_t stepCount() const { return steps_.size(); }

    // Runs the steps in order. Returns false at the first failing step, with a message naming
    // the file, the step's index and its "do" in `failure`.
    bool Run(ScenarioContext& context, std::string& failure) const;

  private:
    Scenario() = default;

    std::string file_;
    std::vector<Json> steps_;
};

}  // namespace hl
