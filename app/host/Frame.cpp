/*
 * Polls input before the scene steps and draws after it; a null window leaves only the step.
 */
#include "Frame.h"

#include "WindowHost.h"
#include "platform/core/Scene.h"

namespace hl {

void RunFrame(Scene& scene, WindowHost* window) {
    if (window) window->PollInput(scene);
    scene.Step(window ? window->FrameTime() : kHeadlessFrameTime);
    if (window) {
        window->Render(scene);
        window->Present();
    }
}

}  // namespace hl
