// The web edition's window: the page's canvas (#canvas) with a WebGL 2 context through
// emscripten's HTML5 API. Touch, mouse, keys and focus become WindowEvents as on the desktop: one
// pointer (the first finger down until it lifts, or the left mouse button), in drawable pixels
// with y up. The canvas's pixels follow its size on the page times the device pixel ratio.
#include "platform/window/GameWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

extern "C" {
// Waits for the browser's next animation frame (the page keeps running meanwhile).
void hl_window_next_frame();
}

namespace hl {

namespace {

constexpr const char* kCanvas = "#canvas";

struct PageInput {
    std::vector<WindowEvent> pending;
    bool mouseHeld = false;
    bool fingerHeld = false;
    long finger = 0;
    double cssWidth = 1, cssHeight = 1;
    int width = 1, height = 1;
};

PageInput& Page() {
    static PageInput page;
    return page;
}

Vector2 ToDrawable(double cssX, double cssY) {
    const PageInput& p = Page();
    const double sx = p.width / p.cssWidth, sy = p.height / p.cssHeight;
    return {static_cast<float>(cssX * sx), static_cast<float>(p.height - cssY * sy)};
}

void Push(WindowEvent::Kind kind, Vector2 at) {
    WindowEvent e;
    e.kind = kind;
    e.position = at;
    Page().pending.push_back(e);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    PageInput& p = Page();
    if (p.fingerHeld) return EM_TRUE;
    const Vector2 at = ToDrawable(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
        p.mouseHeld = true;
        Push(WindowEvent::Kind::PointerDown, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && p.mouseHeld) {
        p.mouseHeld = false;
        Push(WindowEvent::Kind::PointerUp, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        Push(WindowEvent::Kind::PointerMove, at);
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    PageInput& p = Page();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vector2 at = ToDrawable(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (p.fingerHeld || p.mouseHeld) continue;  // the first finger steers
            p.fingerHeld = true;
            p.finger = t.identifier;
            Push(WindowEvent::Kind::PointerDown, at);
        } else if (t.identifier == p.finger && p.fingerHeld) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Push(WindowEvent::Kind::PointerMove, at);
            } else {
                p.fingerHeld = false;
                Push(WindowEvent::Kind::PointerUp, at);
            }
        }
    }
    return EM_TRUE;  // no mouse events made up from touches, no scrolling
}

std::string KeyName(const EmscriptenKeyboardEvent* e) {
    const std::string code = e->code;
    if (code.size() == 4 && code.rfind("Key", 0) == 0) return code.substr(3);
    if (code.size() == 6 && code.rfind("Digit", 0) == 0) return code.substr(5);
    if (code.rfind("Arrow", 0) == 0) return code.substr(5);
    return code;  // "Space", "Escape", "Enter", ...
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_TRUE;
    WindowEvent ev;
    ev.kind =
        type == EMSCRIPTEN_EVENT_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
    ev.key = KeyName(e);
    Page().pending.push_back(ev);
    return EM_FALSE;
}

// The page losing the keyboard or being hidden (another tab, another app on a phone) is the
// window losing its focus.
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    WindowEvent e;
    e.kind = type == EMSCRIPTEN_EVENT_BLUR ? WindowEvent::Kind::FocusLost
                                           : WindowEvent::Kind::FocusGained;
    Page().pending.push_back(e);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    WindowEvent ev;
    ev.kind = e->hidden ? WindowEvent::Kind::FocusLost : WindowEvent::Kind::FocusGained;
    Page().pending.push_back(ev);
    return EM_FALSE;
}

// The canvas's drawable size from its size on the page.
void FitCanvas() {
    PageInput& p = Page();
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    if (w < 1 || h < 1) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = static_cast<int>(std::lround(w * ratio)),
              ph = static_cast<int>(std::lround(h * ratio));
    p.cssWidth = w;
    p.cssHeight = h;
    if (pw != p.width || ph != p.height) {
        p.width = pw;
        p.height = ph;
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
    }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings&, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots read the frame after it is shown
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        error = "window: no WebGL 2 context on the page's canvas";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    FitCanvas();
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    auto w = std::unique_ptr<GameWindow>(new GameWindow());
    w->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(context));
    return w;
}

GameWindow::~GameWindow() {
    static_cast<void>(window_);  // the desktop's SDL window: none on a page
    if (context_)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

int GameWindow::width() const {
    return Page().width;
}

int GameWindow::height() const {
    return Page().height;
}

void GameWindow::Poll(std::vector<WindowEvent>& out) {
    FitCanvas();
    PageInput& p = Page();
    out.insert(out.end(), p.pending.begin(), p.pending.end());
    p.pending.clear();
}

void GameWindow::Present() {
    hl_window_next_frame();
}

}  // namespace hl
