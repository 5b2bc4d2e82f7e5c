/*
 * Runs the game in a window: feeds window events to the scene, draws it, paces the frames and
 * hands the crowd between player and autoplay driver. Open makes the window and then the renderer.
 * Play loops over a frame function given by the caller, and the real time measured in Present
 * comes back through FrameTime as the length of the next frame. The autoplay key travels as a flag
 * that PollInput sets and Play acts on between frames.
 */
#include "WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "Autoplay.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/services/LocalAds.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/GameWindow.h"

namespace hl {

namespace {

// Both the pace of a shown window and the fixed frame time of an unpaced run.
constexpr double kFramePeriod = 1.0 / 60.0;

// Thrown out of the autoplay driver's frames when the player takes the crowd back.
struct AutoplayStopped {};

// The steady clock does not jump when the system time is changed. Only differences between two
// readings mean anything.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Defined here, where GameWindow and WorldRenderer are complete types; the header only declares
// them, and the unique_ptr members need the full types to delete them.
WindowHost::WindowHost() = default;

// Also runs for a host that Open gave up on, when either pointer may still be null.
WindowHost::~WindowHost() {
    Time::presentInterval = 0;  // nothing presents any more
    renderer_.reset();  // its GL objects go while the context lives
    window_.reset();
}

std::unique_ptr<WindowHost> WindowHost::Open(const Options& options, std::string& error) {
    // A headless run has no display to ask for; Mesa draws all the same.
    if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullscreen = options.fullscreen && !options.headless;
    settings.hidden = options.headless;
    settings.vsync = options.screenshot.empty();
    auto host = std::unique_ptr<WindowHost>(new WindowHost());
    host->window_ = GameWindow::Open(settings, error);
    if (!host->window_) return nullptr;
    host->renderer_ = std::make_unique<WorldRenderer>();
    // Needs the window's GL context, so it follows the window. On failure the host goes out of
    // scope and its destructor closes what was opened.
    if (!host->renderer_->Init(error)) return nullptr;
    // A screenshot run is automation: its frames go as fast as they can.
    host->paced_ = !options.headless && options.screenshot.empty();
    // Without this the first frame would be measured from the clock's own start.
    host->lastPresent_ = Seconds();
    return host;
}

void WindowHost::PollInput(Scene& scene) {
    const Vector2 screen(static_cast<float>(window_->width()),
                         static_cast<float>(window_->height()));
    EventSystem& events = scene.System<EventSystem>();
    events.SetScreenSize(screen);
    std::vector<WindowEvent> happened;
    window_->Poll(happened);
    LocalAds* ads = InstalledLocalAds();
    for (const WindowEvent& e : happened) {
        using Kind = WindowEvent::Kind;
        switch (e.kind) {
            case Kind::Close:
                scene.RequestQuit();
                break;
            case Kind::FocusLost:
                Application::isFocused = false;
                break;
            case Kind::FocusGained:
                Application::isFocused = true;
                break;
            case Kind::KeyDown:
                // Only noted here, since a frame is in progress; Play switches the driver after
                // it. The key still goes to the game as well.
                if (e.key == kAutoplayKey) autoplayToggled_ = true;
                events.KeyDown(e.key);
                break;
            case Kind::KeyUp:
                events.KeyUp(e.key);
                break;
            case Kind::PointerDown:
                // The game gets the press when no local ads are installed or the overlay did not
                // take it.
                if (!ads || !AdOverlayPointer(*ads, OverlayPointer::Down, e.position, screen))
                    events.PointerDown(e.position);
                break;
            case Kind::PointerMove:
                if (!ads || !AdOverlayPointer(*ads, OverlayPointer::Move, e.position, screen))
                    events.PointerMove(e.position);
                break;
            case Kind::PointerUp:
                // A release always reaches the game too: a press it saw must not stay held.
                if (ads) AdOverlayPointer(*ads, OverlayPointer::Up, e.position, screen);
                events.PointerUp(e.position);
                break;
        }
    }
}

void WindowHost::Render(Scene& scene) {
    renderer_->Render(scene, window_->width(), window_->height(), Time::deltaTime);
}

void WindowHost::Present() {
    window_->Present();
    // Present waits for the display's refresh where vsync works; where it does not (or the
    // display is faster) the frame is filled up to 1/60 s here.
    double now = Seconds();
    if (paced_) {
        const double wait = kFramePeriod - (now - lastPresent_);
        // If 4 ms have passed since the last present, about 12.7 ms are slept. A remainder of 1 ms
        // or less is let go, as a sleep can easily overrun it.
        if (wait > 0.001) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            now = Seconds();
        }
    }
    // Covers the frame's work, the wait for the display and the sleep. The next frame is measured
    // from the moment the sleep really ended, so an overrun is counted in this frame's time.
    frameTime_ = now - lastPresent_;
    lastPresent_ = now;
    Time::presentInterval = frameTime_;
}

float WindowHost::FrameTime() const {
    if (!paced_) return static_cast<float>(kFramePeriod);
    return static_cast<float>(std::clamp(frameTime_, 1.0 / 240.0, 1.0 / 20.0));
}

// Alternates between plain frames and the driver until the scene quits. `stepFrame` has to call
// PollInput, or the autoplay key is never noticed.
void WindowHost::Play(Scene& scene, const std::function<void()>& stepFrame, std::ostream& out,
                      std::ostream& err, int autoplayLevels) {
    // Starts the driver as if the key had been pressed.
    if (autoplayLevels > 0) autoplayToggled_ = true;
    while (!scene.quitRequested()) {
        if (!autoplayToggled_) {
            stepFrame();
            continue;
        }
        // Cleared before the driver starts; otherwise the press that started it would stop it
        // after its first frame.
        autoplayToggled_ = false;
        out << "autoplay: on (" << kAutoplayKey << " to take the crowd back)" << std::endl;
        AutoplayOptions options;
        options.takeOver = true;
        options.buyUpgrades = false;  // the gold is the player's to spend
        AutoplayTally tally;
        try {
            // The requested count holds for the first turn only. A later press of the key gets a
            // count so high that in practice the driver plays until it is stopped.
            const int levels = autoplayLevels > 0 ? autoplayLevels : 1000000;
            autoplayLevels = 0;
            PlayLevels(
                scene, levels,
                [&] {
                    stepFrame();
                    // Leaves PlayLevels from wherever it is in a level, once the frame is
                    // complete. The tally lives outside the try block, so it can still be read for
                    // the line below.
                    if (autoplayToggled_) throw AutoplayStopped{};
                },
                out, err, options, tally);
        } catch (const AutoplayStopped&) {
        }
        // The press that stopped the driver is used up here, or the loop would start it again at
        // once.
        autoplayToggled_ = false;
        if (scene.quitRequested()) break;
        out << "autoplay: off after " << tally.played << (tally.played == 1 ? " level" : " levels")
            << " (" << tally.won << " won, " << tally.lost << " lost); the crowd is yours"
            << std::endl;
    }
}

bool WindowHost::Screenshot(Scene& scene, const std::string& path, std::string& error) {
    // Drawn again and read before Present, because the back buffer's contents are undefined after
    // a swap.
    renderer_->Render(scene, window_->width(), window_->height(), 0);
    const Pixels pixels = ReadFramebuffer(window_->width(), window_->height());
    window_->Present();
    return WritePng(pixels, path, error);
}

int WindowHost::drawCalls() const {
    return renderer_->stats().drawCalls;
}

}  // namespace hl
