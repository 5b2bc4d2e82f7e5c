#pragma once
// The renderer on a hidden window of the phone's 540 x 960 (SDL's offscreen driver where no
// display is set), opened once per benchmark program and kept for its whole run.
#include <memory>
#include <string>

namespace hl {

class GameWindow;
class WorldRenderer;

namespace bench {

struct HiddenWindow {
    static constexpr int kWidth = 540, kHeight = 960;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WorldRenderer> renderer;  // null, with `error`, when GL is not to be had
    std::string error;
};

HiddenWindow& TheHiddenWindow();

}  // namespace bench
}  // namespace hl
