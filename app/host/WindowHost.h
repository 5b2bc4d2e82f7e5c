#pragma once
// The game in a window: the host's frames with the window's input fed in before each step and
// the world and UI drawn after it. The window's close asks the scene to quit (the run then
// ends as any other, with the store saved); Escape goes to the game as a key (it pauses), and
// the focus going to another window is told to the game through Application::isFocused. P
// hands the crowd to the autoplay driver, which takes over wherever the game is, and takes it
// back.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "Options.h"

namespace hl {

class Scene;
class GameWindow;
class WorldRenderer;

inline constexpr const char* kAutoplayKey = "P";

class WindowHost {
  public:
    // A shown window, or with --headless (a screenshot run) a hidden one on SDL's offscreen
    // driver unless SDL_VIDEODRIVER says otherwise. Null with `error` when there is no window
    // or no GL 3.3 context.
    static std::unique_ptr<WindowHost> Open(const Options& options, std::string& error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // The frame's steps that need the window (Frame.h). PollInput: the window's events go to
    // the scene (the local ad overlay takes the pointer first while it shows an ad). Render:
    // the world and the UI. Present: shows the frame, paced to 60 frames a second when shown.
    void PollInput(Scene& scene);
    void Render(Scene& scene);
    void Present();
    // Plays until the scene quits, with the autoplay key switching the driver on and off (it
    // does not spend the player's gold on upgrades).
    // autoplayLevels > 0: the driver plays that many levels first, then hands over.
    void Play(Scene& scene, const std::function<void()>& stepFrame, std::ostream& out,
              std::ostream& err, int autoplayLevels = 0);
    // Draws the current state once more (no time passes) and writes it as a PNG.
    bool Screenshot(Scene& scene, const std::string& path, std::string& error);

    int drawCalls() const;
    // [s] the game time the next frame should cover: the real time since the last frame
    // (clamped to 1/240..1/20 s, so a stall does not throw the game forward) in a shown
    // window, the fixed 1/60 s in a screenshot run so that it is repeatable.
    float FrameTime() const;

  private:
    WindowHost();
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<WorldRenderer> renderer_;
    bool paced_ = true;
    bool autoplayToggled_ = false;
    double lastPresent_ = 0;
    double frameTime_ = 1.0 / 60.0;
};

}  // namespace hl
