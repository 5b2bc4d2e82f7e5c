#pragma once
// Scenario steps that work the UI as a player would, through the scene's event system (made
// on first use, on the virtual 1080x1920 screen when no window set another size):
//
//   {"do": "press", "object": "Canvas/PanelMain/ButtonStart"}
//       pointer down and up at the element's centre, both in one frame, which the step runs.
//       Fails when the object is missing or hidden, its Button is not interactable, or the
//       pointer at its centre would hit something other than it or its children.
//   {"do": "drag", "dx": 0.25, "dy": -0.1, "frames": 10}
//       moves the pointer by dx of the screen's width and dy of its height (y up) in `frames`
//       equal steps (default 1), one frame each; first presses at the screen's centre unless
//       the pointer is already down. The pointer stays down.
//   {"do": "drag", "object": "Canvas/Panel/Slider", "dx": 0.1, "dy": 0}
//       the same from a press at the element's centre, checked as for a press; fails when the
//       pointer is already down.
//   {"do": "release"}
//       pointer up where it is, in one frame; nothing when the pointer is not down.
//   {"do": "key", "key": "Space"}
//       the key goes down in the frame the step runs and up in the next frame.
//
// The runner checks and runs them through the functions below; `frame` runs one frame, or
// returns false with the runner's error set.
#include <functional>
#include <string>

#include "platform/data/Json.h"

namespace hl {

class Scene;

// What is wrong with a drag's "dx"/"dy", or its "frames", or "".
std::string DragFractionProblem(const Json& value);
std::string DragFramesProblem(const Json& value);

using FrameRunner = std::function<bool()>;
bool RunPressStep(Scene& scene, const Json& step, const FrameRunner& frame, std::string& error);
bool RunDragStep(Scene& scene, const Json& step, const FrameRunner& frame, std::string& error);
bool RunReleaseStep(Scene& scene, const FrameRunner& frame);
bool RunKeyStep(Scene& scene, const Json& step, const FrameRunner& frame);

}  // namespace hl
