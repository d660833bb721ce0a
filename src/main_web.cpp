// Scoop Toss in a web page: options from the query string, the page's canvas and services, and
// the same GameRun the desktop drives, one frame per animation frame.
#include "app/GameApp.h"
#include "app/QueryOptions.h"
#include "ball/PlayerController.h"
#include "content/UiArtPack.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/Presenter.h"
#include "platform/app/web/WebPage.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"
#include "run/LevelManager.h"
#include "ui/PausePanel.h"
#include "ui/StoreNotice.h"
#include "ui/UIManager.h"

#include <emscripten.h>
#include <fmt/format.h>

namespace {

EM_JS(char*, js_query, (), {
    var text = location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, js_started, (int recording), {
    if (typeof Module.onGameStarted == "function") Module.onGameStarted(recording != 0);
});

EM_JS(void, js_first_frame, (), {
    if (typeof Module.onFirstFrame == "function") Module.onFirstFrame();
});

EM_JS(void, js_ended, (int code), {
    if (typeof Module.onGameEnded == "function") Module.onGameEnded(code);
});

EM_JS(void, js_start_step, (int done, int steps), {
    if (typeof Module.onStartStep == "function") Module.onStartStep(done / steps);
});

// Lives as long as the page: the browser drives its frames after main returns.
struct Page {
    PageOptions options;
    std::unique_ptr<GameRun> run;
    std::unique_ptr<engine::WebPage> page;
    std::unique_ptr<engine::Presenter> presenter;
    int started = 0; // start-up steps done
    bool soundsMade = false;
    bool soundCardOpen = false;
    bool failed = false;

    // One animation frame. The start takes the first ones, a step each, so no one task holds
    // the page long and the loading bar moves between them: the world, the scene, the
    // renderer, the game's first frame (its level built) and then that frame drawn.
    bool step(float seconds);
    bool startStep(float seconds);
    bool openGame();
    bool startRenderer();
    void holdForSound();
    void showFirstFrame();
    void followSize();
    bool fail(const std::string& error);
};
Page* thePage = nullptr;
constexpr int kStartSteps = 5;

bool Page::fail(const std::string& error) {
    engine::showPageError(error);
    failed = true;
    return false;
}

bool Page::openGame() {
    std::string error;
    // The sound card opens on the first gesture: an audio context made before it stays mute
    // and costs the start-up its making.
    run = GameRun::open(options.game,
                        {.soundCard = false,
                         .vibrator = engine::makeWebVibrator(
                             {.osDescription = "Web / API-26", .deviceModel = "Browser"}),
                         .screenWidth = page->width(),
                         .screenHeight = page->height()},
                        error);
    if (!run) return fail(error);
    page->listen(run->world().input());
    page->onGesture = [] {
        if (thePage->soundCardOpen) return;
        thePage->soundCardOpen = true;
        thePage->run->world().audio().attach(engine::openOpenAlDevice());
    };
    page->onHidden = [] {
        thePage->run->flushStore();
        thePage->run->hold(PausePanel::ContinueText);
    };
    js_started(options.record);
    return true;
}

bool Page::startRenderer() {
    std::string error;
    auto renderer =
        engine::createGlRenderer({.offscreen = false, .samples = 0, .art = &gameUiArt()}, error);
    if (!renderer) return fail(error);
    presenter = std::make_unique<engine::Presenter>(run->world(), std::move(renderer));
    return true;
}

// The browser lets sound start only after a finished gesture: the first run waits for one,
// unless nobody plays by hand. Held before it is drawn, the first frame shows it.
void Page::holdForSound() {
    if (!options.game.autoplay && options.game.replay.empty()) run->hold(PausePanel::PlayText);
}

void Page::showFirstFrame() {
    presenter->present();
    run->world().onRender = [] { thePage->presenter->present(); };
    js_first_frame();
}

bool Page::startStep(float seconds) {
    bool ok = true;
    switch (started) {
    case 0:
        ok = openGame();
        break;
    case 1:
        run->build(/*silent=*/true);
        break;
    case 2:
        ok = startRenderer();
        break;
    case 3: // not shown yet: the level's build is enough for one task
        followSize();
        ok = run->frame(seconds);
        holdForSound();
        break;
    default:
        showFirstFrame();
        break;
    }
    if (!ok) return false;
    js_start_step(++started, kStartSteps);
    return true;
}

bool Page::step(float seconds) {
    if (started < kStartSteps) return startStep(seconds);
    if (!soundsMade) { // a frame of its own, once the game is on screen
        run->makeSounds();
        soundsMade = true;
        return true;
    }
    followSize();
    return run->frame(seconds);
}

void Page::followSize() {
    if (page->refreshSize() && !run->replaying())
        run->world().setScreenSize(page->width(), page->height());
}

} // namespace

// Where the page stands, for its tests and developers (window.scooptoss.status()): the game
// state, the level number, the money, the ball's steering, the Next button's centre in CSS
// pixels while it can be pressed, whether the game is held, the frames it has run, and why
// progress is not being saved ("" while it is).
extern "C" EMSCRIPTEN_KEEPALIVE const char* scooptoss_status() {
    static std::string text;
    if (!thePage || !thePage->run) return "null";
    const PlayerController* ball = PlayerController::Instance();
    const LevelManager* levels = LevelManager::Instance();
    std::string next = "null";
    const UIManager* ui = UIManager::Instance();
    engine::Object* button =
        ui && ui->victoryShow ? ui->victoryShow->object().find("Card/NextButton") : nullptr;
    if (button && button->activeInHierarchy() && !ui->NextButLocked()) {
        engine::Vec3 at = button->transform().position();
        const engine::WebPage& page = *thePage->page;
        double ratio = page.pixelRatio();
        next = fmt::format("[{:.1f},{:.1f}]", at.x / ratio, (page.height() - at.y) / ratio);
    }
    GameRun& run = *thePage->run;
    // The notice's reason is one of the store's fixed phrases: no quotes to escape.
    text = fmt::format(R"({{"state":{},"level":{},"money":{},"steer":{:.3f},"next":{},"held":{},)"
                       R"("frame":{},"notice":"{}"}})",
                       static_cast<int>(State::gameState), levels ? levels->totalLevelNum : 0,
                       PlayerPrefs::GetInt(NameCode::TotalMoney, 0), ball ? ball->move_x : 0.0f,
                       next, run.held(), run.world().scene().time().frame, StoreNotice::Reason());
    return text.c_str();
}

// The page holds the game while it cannot be played (the phone turned sideways).
extern "C" EMSCRIPTEN_KEEPALIVE void scooptoss_hold() {
    if (thePage && thePage->run) thePage->run->hold(PausePanel::ContinueText);
}

// The input recorded so far, for the page's download button (with ?record=1).
extern "C" EMSCRIPTEN_KEEPALIVE const char* scooptoss_recorded_input() {
    static std::string text;
    text = thePage && thePage->run ? thePage->run->recordedScript() : "";
    return text.c_str();
}

int main() {
    char* query = js_query();
    std::vector<std::string> notes;
    PageOptions options = optionsFromQuery(query, notes);
    std::free(query);
    engine::Log::setEnabled(options.log);
    for (const auto& note : notes)
        engine::Log::error(note);
    options.game.assets = SCOOPTOSS_ASSETS;
    // The page offers the recording as a download; the file is the page's in-memory one.
    if (options.record) options.game.record = "recorded-input.txt";

    thePage = new Page();
    thePage->options = options;
    std::string error;
    thePage->page = engine::WebPage::open({}, error);
    if (!thePage->page) {
        engine::showPageError(error);
        return 0;
    }
    thePage->page->run([](float seconds) { return thePage->step(seconds); },
                       [] {
                           if (!thePage->failed) js_ended(thePage->run->finish());
                       });
    return 0;
}
