// The native front ends behind the command line: the window, headless frames, and the
// offscreen screenshot. Each drives the same GameRun a frame at a time.
#include "app/GameApp.h"
#include "app/WindowIcon.h"
#include "content/UiArtPack.h"
#include "devtools/ScreenShot.h"
#include "platform/app/FrameDrive.h"
#include "platform/app/FramePacer.h"
#include "platform/app/Presenter.h"
#include "platform/app/World.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"
#include "ui/PausePanel.h"

namespace {

// The frame on screen as a PNG (the developer screenshot key).
bool capture(engine::Presenter& presenter, const std::string& path) {
    engine::PixelImage image;
    std::string error;
    if (!presenter.renderer().readPixels(image)) return false;
    if (engine::writePng(path, image, error)) return true;
    engine::Log::error(error);
    return false;
}

// Draws every frame of the run through `presenter` while it lives.
class Drawing {
public:
    Drawing(engine::World& world, std::unique_ptr<engine::Renderer> renderer)
        : world_(world), presenter_(world, std::move(renderer)) {
        world_.onRender = [this] { presenter_.present(); };
        ScreenShot::capture = [this](const std::string& path) {
            return ::capture(presenter_, path);
        };
    }
    ~Drawing() {
        world_.onRender = nullptr;
        ScreenShot::capture = nullptr;
    }
    engine::Presenter& presenter() { return presenter_; }

private:
    engine::World& world_;
    engine::Presenter presenter_;
};

// The run on the fixed headless step, drawn offscreen; the last frame becomes the PNG.
int runScreenshot(const GameOptions& options) {
    std::string error;
    auto context = engine::OffscreenContext::create(error);
    if (!context) return failWith(error);
    auto run = GameRun::start(options, windowless(options, 120), error);
    if (!run) return failWith(error);
    auto renderer =
        engine::createGlRenderer({.offscreen = true, .samples = 4, .art = &gameUiArt()}, error);
    if (!renderer) return failWith(error);
    Drawing drawing(run->world(), std::move(renderer));
    while (run->frame(engine::kFixedFrameSeconds)) {
    }
    engine::PixelImage image;
    if (!drawing.presenter().renderer().readPixels(image) ||
        !engine::writePng(options.screenshot, image, error))
        return failWith(error.empty() ? "could not read the frame back" : error);
    return run->finish();
}

int runWindow(const GameOptions& options) {
    std::string error;
    // The display first: without one, its line is all the player sees (no audio probed yet).
    engine::WindowSettings settings{.title = kGameTitle,
                                    .iconPng = {kWindowIconPng, kWindowIconPngSize}};
    if (options.width > 0) settings.width = options.width, settings.height = options.height;
    auto window = engine::SdlWindow::open(settings, error);
    if (!window) return failWith(error);
    auto run = GameRun::start(options,
                              {.soundCard = true,
                               .vibrator = engine::makeRumbleVibrator(),
                               .screenWidth = window->drawableWidth(),
                               .screenHeight = window->drawableHeight()},
                              error);
    if (!run) return failWith(error);
    auto renderer =
        engine::createGlRenderer({.offscreen = false, .samples = 0, .art = &gameUiArt()}, error);
    if (!renderer) return failWith(error);
    Drawing drawing(run->world(), std::move(renderer));
    engine::FramePacer pacer(window->refreshRate());
    for (;;) {
        if (!window->pollEvents(run->world().input())) break;
        if (window->takeResized() && !run->replaying())
            run->world().setScreenSize(window->drawableWidth(), window->drawableHeight());
        if (window->takeFocusLost()) run->hold(PausePanel::ContinueText);
        if (!run->frame(pacer.wait())) break;
        window->swap();
    }
    return run->finish();
}

} // namespace

int runGame(const GameOptions& options) {
    if (!options.screenshot.empty()) return runScreenshot(options);
    if (options.headless) return runHeadlessGame(options);
    return runWindow(options);
}
