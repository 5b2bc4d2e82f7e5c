/*
 * Opens the desktop window with its OpenGL context, feeds SDL's events to the game and shows
 * finished frames. Open does the setup in the order SDL needs, and the destructor undoes it in
 * reverse, also after a partial failure. Poll passes each event through the WindowInput member,
 * which remembers the held pointer between calls.
 */
#include "platform/window/GameWindow.h"

#include <SDL.h>

#include "platform/render/gl/Gl.h"

namespace hl {

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& s, std::string& error) {
    // A failure here returns before a GameWindow exists, so no destructor runs and no unmatched
    // SDL_QuitSubSystem follows.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("window: no video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    // From here on each early return destroys this object, which frees whatever was made and
    // balances SDL_InitSubSystem.
    auto w = std::unique_ptr<GameWindow>(new GameWindow());
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s.width, s.height, flags);
    if (!w->window_) {
        error = std::string("window: cannot open a ") + std::to_string(s.width) + "x" +
                std::to_string(s.height) + " window: " + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    return w;
}

GameWindow::~GameWindow() {
    // The context goes before the window it was made for; either may be null when Open stopped
    // halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GameWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GameWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Both sizes are read once per call, before the loop, and serve for every event drained in it.
void GameWindow::Poll(std::vector<WindowEvent>& out) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const Vector2 window(static_cast<float>(ww), static_cast<float>(wh));
    const Vector2 drawable(static_cast<float>(dw), static_cast<float>(dh));
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.Translate(e, window, drawable, out);
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace hl
