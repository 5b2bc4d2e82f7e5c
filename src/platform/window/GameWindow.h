#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (the renderer keeps to what ES 3.0
// has). Under SDL_VIDEODRIVER=offscreen Mesa gives the same context with no display, which is
// how screenshots and render tests run on a machine without one.
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowEvent.h"
#include "platform/window/WindowInput.h"

struct SDL_Window;

namespace hl {

struct WindowSettings {
    int width = 540;  // [px] portrait, phone-shaped
    int height = 960;
    bool fullscreen = false;  // the desktop's resolution
    bool hidden = false;      // benchmarks and tests: a context, no window shown
    bool vsync = true;
    std::string title = "Hordeline";
};

class GameWindow {
  public:
    // Null with `error` when SDL's video or the GL context cannot be had.
    static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The drawable, in pixels (larger than the window on a high-density display).
    int width() const;
    int height() const;
    // Takes every pending event and appends what it means.
    void Poll(std::vector<WindowEvent>& out);
    // Shows the frame just drawn.
    void Present();

  private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowInput input_;
};

}  // namespace hl
