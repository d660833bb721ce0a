/*
 * Polls input each frame and, on a middle click, saves one picture: Shoot reads the screen size,
 * Folder turns it into a directory, and a fresh GUID completes the file name before the path goes
 * to the capture callback. Failures are logged and come back as an empty path instead of an
 * exception. The pause keys only write the scene's time scale.
 */
#include "devtools/ScreenShot.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <filesystem>
#include <fmt/format.h>
#include <random>

std::string NewGuid() {
    // Not the game's seeded generator: names must differ between runs of the same seed.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 15);
    std::string guid;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        guid += "0123456789abcdef"[digit(generator)];
    }
    return guid;
}

std::string ScreenShot::Folder(int width, int height) {
    std::string r = fmt::format("{}x{}", width, height);
    std::string path =
        dataPath.empty() ? (std::filesystem::current_path() / "Assets").string() : dataPath;
    // With dataPath "/work/Assets" and the default product name, 1080 by 1920 gives
    // "/work/ScoopToss_Screenshot/1080x1920"; a path without "/Assets" is returned unchanged.
    std::string::size_type at = path.find("/Assets");
    if (at != std::string::npos)
        path.replace(at, std::string("/Assets").size(), "/" + productName + "_Screenshot/" + r);
    return path;
}

std::string ScreenShot::Shoot() {
    const engine::Screen* screen = scene().service<engine::Screen>();
    int width = screen ? screen->width : 0, height = screen ? screen->height : 0;
    std::string r = fmt::format("{}x{}", width, height);
    std::string folder = Folder(width, height);
    std::error_code error;
    // A folder that already exists is no error, so repeated shots at one size share it.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::error(
            fmt::format("ScreenShot: cannot create {}: {}", folder, error.message()));
        return {};
    }
    std::string file = r + "_" + NewGuid() + ".png";
    std::string path = folder + "/" + file;
    // Calling an empty std::function would throw, so it is tested first.
    if (!capture || !capture(path)) {
        engine::Log::error("ScreenShot: could not capture " + path);
        return {};
    }
    engine::Log::info("***Screenshot{}***", file);
    return path;
}

void ScreenShot::ShowTxt(const std::string& txt) {
    engine::Log::info("t---->{}", txt);
}

void ScreenShot::onUpdate() {
    if (isShooting) return;
    const engine::Input& input = *scene().service<engine::Input>();
    if (input.mouseDown(2) && usingSingleScreenShot) Shoot();
    if (input.keyDown(engine::Key::Space)) scene().time().scale = 0;
    if (input.keyDown(engine::Key::A)) scene().time().scale = 1;
}
