/*
 * Opens a GL window or a hidden offscreen GL context through SDL, and turns SDL's events into the
 * engine's input events. Both factories start the video subsystem, try one or more context setups
 * and return null with an error text when none works; the destructors free the context, the window
 * and the subsystem. For a window, pollEvents is the pump: it pushes input with positions in
 * drawable pixels and records quit, focus loss and size changes in members. The cached drawable
 * size, kept by refreshSize, is what the position conversions rely on.
 */
#include "platform/app/sdl/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/render/Device.h"
#include "platform/render/PngRead.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace engine {

// Both handles start null, so the destructor can release whatever open had created when it gave
// up.
struct SdlWindow::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

// SDL applies these attributes when a window and its context are created, so this has to run
// before SDL_CreateWindow. A sample count of 0 or 1 turns multisampling off.
void requestCoreContext(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// SDL's own choice stands where a driver is named, and off the Linux desktop.
bool sdlChoosesDriver() {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL_GetHint also sees the environment variable of the same name, so a driver named there
    // counts too. An empty value counts as no choice.
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return named && *named;
#else
    return true;
#endif
}

// Left to itself, SDL falls back to its invisible offscreen driver where there is no display,
// and the game would run unseen. So only the desktop drivers with a display to reach are tried.
std::string desktopDrivers() {
    // A variable that is set but empty counts as no display.
    auto has = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    // SDL tries a comma-separated list in order: with both variables set the result is
    // "x11,wayland", and X11 goes first.
    std::string drivers = has("DISPLAY") ? "x11" : "";
    if (has("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// A damaged icon costs the window its icon only.
void setIcon(SDL_Window* window, std::span<const uint8_t> png) {
    PixelImage icon;
    std::string error;
    if (!decodePng(png, icon, error)) {
        Log::error(fmt::format("window icon left out: not a readable PNG ({})", error));
        return;
    }
    // The surface borrows the pixels of icon, which must stay alive until the surface is freed.
    // SDL_SetWindowIcon keeps its own copy, so both may go when this function ends.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

std::string noDisplay(const char* reason) {
    return fmt::format("no display to open a window on ({}); run with --headless, or "
                       "--screenshot FILE to render offscreen",
                       reason);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
    // One pointer must never count twice: no mouse events made from touches or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    bool ownChoice = sdlChoosesDriver();
    std::string drivers = ownChoice ? "" : desktopDrivers();
    if (!ownChoice && drivers.empty()) {
        // Nothing to probe: the Wayland probe would only add a stray line of its own.
        error = noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return nullptr;
    }
    if (!ownChoice) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The list is needed during the start alone. Left in place, it would look like a driver named
    // by the user to sdlChoosesDriver at the next open.
    if (!ownChoice) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        error = noDisplay(SDL_GetError());
        return nullptr;
    }
    // Created after the subsystem has started, because the destructor quits it. From here on an
    // early return cleans up through self.
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    self->native_ = std::make_unique<Native>();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // The second pass asks for no multisampling, in case the first failed or proved wasteful. With
    // 4 samples on a software rasteriser, the first pass gets a context and discards it, and the
    // second keeps its own, since samples is then 0.
    for (int samples : {settings.samples, 0}) {
        requestCoreContext(samples);
        self->native_->window =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
        if (self->native_->window)
            self->native_->context = SDL_GL_CreateContext(self->native_->window);
        // A CPU rasteriser pays for every sample: it gets a window without multisampling.
        bool wasteful = self->native_->context && samples > 1 && gl::isSoftwareRasteriser();
        if (self->native_->context && !wasteful) break;
        // The window goes too, because its pixel format was fixed with the old sample count.
        // Clearing both handles keeps the destructor from freeing them twice and lets the check
        // after the loop see a failure.
        if (self->native_->context) SDL_GL_DeleteContext(self->native_->context);
        self->native_->context = nullptr;
        if (self->native_->window) SDL_DestroyWindow(self->native_->window);
        self->native_->window = nullptr;
    }
    if (!self->native_->context) {
        error = fmt::format("cannot create a GL 3.3 core context ({}); run with --headless",
                            SDL_GetError());
        return nullptr;
    }
    if (!settings.iconPng.empty()) setIcon(self->native_->window, settings.iconPng);
    // The swap interval belongs to the current context, so this has to follow context creation,
    // which makes the new context current.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    self->refreshSize();
    return self;
}

SdlWindow::~SdlWindow() {
    if (native_) {
        if (native_->context) SDL_GL_DeleteContext(native_->context);
        if (native_->window) SDL_DestroyWindow(native_->window);
    }
    // Balances the SDL_InitSubSystem in open. SDL counts these calls, so video stays up while
    // another user still holds it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::refreshSize() {
    int w = 0, h = 0;
    // The size in pixels, which on a high-density display is larger than the window size in
    // points.
    SDL_GL_GetDrawableSize(native_->window, &w, &h);
    // The flag is raised here and lowered by takeResized, so several size changes between two
    // calls are reported as one.
    if (w != drawableWidth_ || h != drawableHeight_) resized_ = true;
    drawableWidth_ = w;
    drawableHeight_ = h;
}

bool SdlWindow::takeResized() {
    bool was = resized_;
    resized_ = false;
    return was;
}

float SdlWindow::dpiScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(native_->window, &w, &h);
    // A window 540 points wide with 1080 drawable pixels gives 2. A width of 0 gives 1 instead of
    // a division by zero.
    return w > 0 ? float(drawableWidth_) / float(w) : 1.0f;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(native_->window);
    // 0 means the rate is not known, and SDL may report 0 itself; FramePacer takes 0 as 60 Hz.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(native_->window);
}

// Empties SDL's queue into input. Events queued behind a quit are still delivered, and the result
// is false from then on, as nothing here clears quit_.
bool SdlWindow::pollEvents(Input& input) {
    // Window points to drawable pixels, flipped so y runs up from the bottom.
    float scale = dpiScale();
    auto fromWindow = [&](int x, int y) {
        // With a drawable of 1080 by 1920 and a scale of 2, the point (100, 50) becomes (200,
        // 1820).
        return glm::vec2(x * scale, drawableHeight_ - y * scale);
    };
    auto fromTouch = [&](float x, float y) {
        // SDL gives touch positions as fractions of the window, so no scale is needed: (0.5, 0.25)
        // on 1080 by 1920 becomes (540, 1440).
        return glm::vec2(x * drawableWidth_, (1 - y) * drawableHeight_);
    };
    auto mouseButton = [](Uint8 b) {
        // SDL numbers the middle button before the right one, so subtracting 1 would swap them.
        // Other buttons give -1 and are dropped by the caller.
        return b == SDL_BUTTON_LEFT     ? 0
               : b == SDL_BUTTON_RIGHT  ? 1
               : b == SDL_BUTTON_MIDDLE ? 2
                                        : -1;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        using K = InputEvent::Kind;
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this event for size changes made by the program as well as by the user.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = mouseButton(e.button.button);
            // Mouse events that SDL made from a touch are dropped, since the finger events already
            // report that pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
            input.push({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, button,
                        Key::None, fromWindow(e.button.x, e.button.y)});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.push({K::MouseMove, 0, Key::None, fromWindow(e.motion.x, e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            K kind = e.type == SDL_FINGERDOWN ? K::TouchDown
                     : e.type == SDL_FINGERUP ? K::TouchUp
                                              : K::TouchMove;
            input.push({kind, static_cast<int>(e.tfinger.fingerId), Key::None,
                        fromTouch(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats a held key; skipping the repeats leaves one KeyDown for each
            // press.
            if (e.key.repeat) break;
            // Esc leaves the game as closing the window does (the run flushes the store).
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
            Key key = keyFromSdl(e.key.keysym.sym);
            // Keys without a counterpart in Key are dropped. Escape has one, so it reaches the
            // input as well as setting quit_.
            if (key != Key::None)
                input.push({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, key, {0, 0}});
            break;
        }
        default:
            break;
        }
    }
    return !quit_;
}

Key keyFromSdl(int code) {
    // Relies on Key listing A to Z, and Num0 to Num9 below, in unbroken order: SDLK_c is SDLK_a +
    // 2 and gives Key::A + 2. Keypad digits have codes of their own and end up as None.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + code - SDLK_0);
    switch (code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return Key::None;
    }
}

struct OffscreenContext::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string& error, bool gles) {
    // The offscreen driver reaches Mesa through EGL: no X server, no Xvfb. The `dummy` driver
    // would start too, but has no GL at all.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    std::unique_ptr<OffscreenContext> self(new OffscreenContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("SDL offscreen video did not start: {}", SDL_GetError());
        return nullptr;
    }
    self->native_ = std::make_unique<Native>();
    struct Attempt {
        int profile, major, minor;
    };
    std::string reasons;
    std::vector<Attempt> attempts;
    // Desktop GL 3.3 core is tried first and GL ES 3.0 is the fallback; with gles set, ES is the
    // single attempt.
    if (!gles) attempts.push_back({SDL_GL_CONTEXT_PROFILE_CORE, 3, 3});
    attempts.push_back({SDL_GL_CONTEXT_PROFILE_ES, 3, 0});
    for (Attempt a : attempts) {
        // SDL keeps attributes between windows, so values from the attempt before, or the
        // multisampling requested by SdlWindow::open, would otherwise carry over.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Native& n = *self->native_;
        // SDL needs a window to create a context on; this one is never shown.
        n.window =
            SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (n.window) n.context = SDL_GL_CreateContext(n.window);
        if (n.context) break;
        // The error is read before the window is destroyed, as later SDL calls may replace it.
        // When both attempts fail, their reasons are joined with "; ".
        reasons += fmt::format("{}{}", reasons.empty() ? "" : "; ", SDL_GetError());
        if (n.window) SDL_DestroyWindow(n.window);
        n.window = nullptr;
    }
    if (!self->native_->context) {
        error = fmt::format("no offscreen GL context: {}", reasons);
        return nullptr;
    }
    // Queried while the new context is current, as creating it has just made it.
    self->description_ = gl::describeContext();
    return self;
}

OffscreenContext::~OffscreenContext() {
    if (native_) {
        if (native_->context) SDL_GL_DeleteContext(native_->context);
        if (native_->window) SDL_DestroyWindow(native_->window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::makeCurrent() {
    // The current context is a per-thread setting and creating another context changes it, so call
    // this on the thread that is about to use GL.
    SDL_GL_MakeCurrent(native_->window, native_->context);
}

} // namespace engine
