/*
 * Opens the window and its renderer on the first call and hands the same object back from then on,
 * even when opening failed.
 */
#include "HiddenWindow.h"

#include <cstdlib>

#include "platform/render/gl/WorldRenderer.h"
#include "platform/window/GameWindow.h"

namespace hl::bench {

HiddenWindow& TheHiddenWindow() {
    static HiddenWindow w = [] {
        HiddenWindow h;
        // The last argument 0 leaves a driver already set in the environment in force.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings s;
        s.width = HiddenWindow::kWidth;
        s.height = HiddenWindow::kHeight;
        s.hidden = true;
        s.vsync = false;
        h.window = GameWindow::Open(s, h.error);
        if (!h.window) return h;
        h.renderer = std::make_unique<WorldRenderer>();
        if (!h.renderer->Init(h.error)) h.renderer.reset();
        return h;
    }();
    return w;
}

}  // namespace hl::bench
