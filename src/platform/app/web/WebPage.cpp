/*
 * Runs the game in a browser page: it sizes the canvas, creates the WebGL2 context, turns page
 * events into Input events and drives the frame loop. open() measures the canvas and creates the
 * context, listen() registers the event callbacks, and run() starts the loop in which tick() calls
 * the caller's frame function. The browser holds the page's raw address as user data for the
 * callbacks and the loop, so the page must outlive both; its destructor ends them. Pointer
 * positions use the height_ and pixelRatio_ that refreshSize() last stored, so call it whenever
 * the canvas box may have changed.
 */
#include "platform/app/web/WebPage.h"

#include <algorithm>
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {

// Needed because the exported pagehide handler gets no user pointer; the last page to call
// listen() holds it.
WebPage* hiddenTarget = nullptr; // the page whose store a pagehide flushes

EM_JS(void, js_show_error, (const char* message), {
    var text = UTF8ToString(message);
    console.error("scooptoss: " + text);
    if (typeof Module.showError == "function") Module.showError(text);
});

// pagehide has no html5.h callback; it is the one event a phone sends before dropping a tab.
EM_JS(void, js_listen_pagehide, (), {
    addEventListener(
        "pagehide", function() { _scooptoss_page_hidden(); });
});

// Letters and digits map by offset, so Key::A to Z and Key::Num0 to 9 must stay contiguous and in
// order: "KeyC" gives Key::A + 2. The codes name physical keys, whatever the keyboard layout
// prints on them.
Key keyFromCode(const char* code) {
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
        return static_cast<Key>(static_cast<int>(Key::A) + code[3] - 'A');
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
        return static_cast<Key>(static_cast<int>(Key::Num0) + code[5] - '0');
    struct Named {
        const char* code;
        Key key;
    } names[] = {{"Space", Key::Space},    {"Escape", Key::Escape},    {"Enter", Key::Return},
                 {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
                 {"ArrowDown", Key::Down}};
    for (const Named& n : names)
        if (std::strcmp(code, n.code) == 0) return n.key;
    return Key::None;
}

} // namespace

// The pagehide script calls this by its exported name, with a leading underscore, so both must be
// renamed together. That script listener is not removed with the page, hence the null test.
extern "C" EMSCRIPTEN_KEEPALIVE void scooptoss_page_hidden() {
    if (hiddenTarget && hiddenTarget->onHidden) hiddenTarget->onHidden();
}

std::unique_ptr<WebPage> WebPage::open(const WebPageSettings& settings, std::string& error) {
    std::unique_ptr<WebPage> page(new WebPage());
    page->settings_ = settings;
    page->refreshSize(); // before the context: a resize afterwards reallocates its buffers
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(settings.canvas, &attributes);
    // Failure comes back as zero or a negative code. The early return destroys the page while
    // context_ is still 0, so the destructor has no context to delete.
    if (context <= 0) {
        error = "this browser cannot show the game: it has no WebGL2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    // Shaders compile on the driver's threads where it can, not one after another.
    emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile");
    page->context_ = static_cast<int>(context);
    return page;
}

WebPage::~WebPage() {
    if (hiddenTarget == this) hiddenTarget = nullptr;
    // This call and the next act on the whole module, not just this page, so only one WebPage can
    // be in use at a time.
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebPage::refreshSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(settings_.canvas, &cssWidth, &cssHeight);
    // std::clamp requires maxPixelRatio to be at least 1. A 390 x 844 box at device ratio 3,
    // capped at 2, gives a 780 x 1688 canvas.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, settings_.maxPixelRatio);
    int w = std::max(1, int(cssWidth * ratio + 0.5)), h = std::max(1, int(cssHeight * ratio + 0.5));
    // Taken from the rounded width so that pointer positions match the real canvas: 375 CSS pixels
    // at ratio 1.25 round to 469, giving about 1.2507. It is stored before the early return
    // because it can change while the rounded size does not.
    pixelRatio_ = cssWidth > 0 ? w / cssWidth : ratio;
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    int shownW = 0, shownH = 0; // the page may have sized it already
    emscripten_get_canvas_element_size(settings_.canvas, &shownW, &shownH);
    // Setting a canvas's size clears it even when the size is unchanged, so an equal size is left
    // alone.
    if (shownW != w || shownH != h) emscripten_set_canvas_element_size(settings_.canvas, w, h);
    return true;
}

void WebPage::listen(Input& input) {
    using Kind = InputEvent::Kind;
    // Kept as a pointer: `input` must live as long as the callbacks can fire.
    input_ = &input;
    const char* canvas = settings_.canvas;
    // Every finger; handled events are not passed on, so no mouse events are made from them and
    // the page neither scrolls nor zooms.
    auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<WebPage*>(user);
        Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::TouchDown
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::TouchMove
                    : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Kind::TouchUp
                                                         : Kind::TouchCancel;
        if (kind == Kind::TouchUp && self->onGesture) self->onGesture();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers this event is not about; without the test, lifting one
            // finger would send TouchUp for those still down.
            if (!t.isChanged) continue;
            // Page y runs down from the top and engine y runs up: on a canvas 1688 high at ratio
            // 2, a touch at CSS y 100 becomes 1688 - 200 = 1488.
            self->input_->push({kind,
                                static_cast<int>(t.identifier),
                                Key::None,
                                {float(t.targetX * self->pixelRatio_),
                                 float(self->height_ - t.targetY * self->pixelRatio_)}});
        }
        return EM_TRUE;
    };
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, onTouch);

    auto onMouse = [](int type, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<WebPage*>(user);
        glm::vec2 at{float(e->targetX * self->pixelRatio_),
                     float(self->height_ - e->targetY * self->pixelRatio_)};
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            self->input_->push({Kind::MouseMove, 0, Key::None, at});
            return EM_TRUE;
        }
        // The page numbers the middle button 1 and the right one 2; the engine the other way.
        int button = e->button == 0 ? 0 : e->button == 1 ? 2 : e->button == 2 ? 1 : -1;
        // Further buttons, such as back and forward, stay with the browser.
        if (button < 0) return EM_FALSE;
        Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::MouseDown : Kind::MouseUp;
        if (kind == Kind::MouseUp && self->onGesture) self->onGesture();
        self->input_->push({kind, button, Key::None, at});
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_FALSE, onMouse);

    auto onKey = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<WebPage*>(user);
        Key key = keyFromCode(e->code);
        // Runs before the filters below, so keys the engine does not map count as gestures too.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && self->onGesture) self->onGesture();
        if (key == Key::None) return EM_FALSE; // the browser's own keys keep working
        // Repeats from a held key are dropped but still reported as handled, so holding an arrow
        // or Space does not scroll the page.
        if (!e->repeat)
            self->input_->push(
                {type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, 0, key, {0, 0}});
        return EM_TRUE;
    };
    // Listens on the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);

    auto onVisibility = [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<WebPage*>(user);
        // Leaving the page can fire both this and pagehide, so onHidden must tolerate being called
        // twice.
        if (e->hidden && self->onHidden) self->onHidden();
        return EM_FALSE;
    };
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    hiddenTarget = this;
    js_listen_pagehide();
}

void WebPage::run(std::function<bool(float)> frame, std::function<void()> done) {
    frame_ = std::move(frame);
    done_ = std::move(done);
    lastMs_ = emscripten_get_now();
    // A rate of 0 means requestAnimationFrame; the final EM_FALSE lets this call return normally
    // instead of unwinding the caller's stack.
    emscripten_set_main_loop_arg(&WebPage::tick, this, 0, EM_FALSE);
}

void WebPage::tick(void* user) {
    auto* self = static_cast<WebPage*>(user);
    double now = emscripten_get_now();
    // The step is not capped: browsers suspend animation frames in hidden tabs, so the first frame
    // after a return can carry the whole absence.
    auto seconds = float((now - self->lastMs_) / 1000);
    self->lastMs_ = now;
    if (self->frame_(seconds)) return;
    emscripten_cancel_main_loop();
    if (self->done_) self->done_();
}

void showPageError(const std::string& message) {
    js_show_error(message.c_str());
}

} // namespace engine
