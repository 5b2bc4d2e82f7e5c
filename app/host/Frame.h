#pragma once
// One frame, whole: what every turn of every run does, headless or in a window.
//   1. input      the window's events into the scene's event system (in a window)
//   2. the scene   Scene::Step: its phases, listed in Scene.h, ending with a requested reload
//   3. render      the world, its labels and the UI drawn (in a window)
//   4. present     the frame shown, paced to 60 a second in a shown window
// Headless, a frame covers a fixed 1/60 s; in a window, the real time since the last present.
namespace hl {

class Scene;
class WindowHost;

inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void RunFrame(Scene& scene, WindowHost* window);

}  // namespace hl
