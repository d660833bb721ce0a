// The desktop front end's window: an SDL2 portrait window with a GL 3.3 core context (vsync,
// high-DPI aware), whose events become engine Input (pixels, origin bottom-left, y up). Also
// the offscreen context: GL with no window and no display, for screenshots and tests.
#pragma once

#include "platform/app/sdl/LeakCheckPause.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace engine {

struct WindowSettings {
    std::string title;             // the game names its window
    int width = 540, height = 960; // window points; the drawable may have more pixels
    bool resizable = true;
    bool vsync = true;
    int samples = 4;                  // multisampling; none when the GL cannot, or draws on the CPU
    std::span<const uint8_t> iconPng; // the window's icon as PNG bytes; none: the system's
};

class SdlWindow {
public:
    // Opens the window and makes its context current; null with one line in `error` when there
    // is no display (the caller exits with code 2) or no usable GL.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Moves the pending SDL events into `input`; false once the user asked to quit (closed the
    // window or pressed Esc).
    bool pollEvents(Input& input);
    bool quitRequested() const { return quit_; }
    // True once after the drawable size changed.
    bool takeResized();
    // True once after the window lost the focus (the player went to another window).
    bool takeFocusLost() { return std::exchange(focusLost_, false); }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    float dpiScale() const;  // drawable pixels per window point
    int refreshRate() const; // the display's, Hz; 0 when it does not say
    void swap();

private:
    SdlWindow() = default;
    LeakCheckPause leakCheckPause_; // first: covers everything the driver allocates
    void refreshSize();

    struct Native;
    std::unique_ptr<Native> native_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool quit_ = false;
    bool resized_ = false;
    bool focusLost_ = false;
};

// A GL context with no window and no display (SDL's offscreen driver over EGL: llvmpipe on a
// machine without a GPU). Draw with an offscreen renderer; reading pixels needs no swap.
class OffscreenContext {
public:
    // Tries GL 3.3 core, then GLES 3.0 (only GLES 3.0 with `gles`, as in the browser); null
    // with the reason in `error`.
    static std::unique_ptr<OffscreenContext> create(std::string& error, bool gles = false);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    const std::string& description() const { return description_; } // GL version, renderer
    void makeCurrent();

private:
    OffscreenContext() = default;
    LeakCheckPause leakCheckPause_;
    struct Native;
    std::unique_ptr<Native> native_;
    std::string description_;
};

// SDL key code to engine key (Key::None for keys the game does not use).
Key keyFromSdl(int sdlKeycode);

} // namespace engine
