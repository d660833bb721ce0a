/*
 * Implements the level-authoring commands: the command-line parse only fills AuthorOptions, and
 * runAuthor later dispatches on the command name stored there. Commands that take a level start
 * with readLevel, which keeps the raw text beside the parsed data, then build what they need in a
 * short-lived World. Appending food goes back into the same file through a temporary one, while
 * the fence is printed and the preview becomes a PNG. Bad input ends in fail, whose return value
 * is the exit code.
 */
#include "app/AuthorCommand.h"

#include "app/CliChecks.h"
#include "app/JsonAppend.h"
#include "ball/CreateMinFood.h"
#include "content/FoodPrefabs.h"
#include "content/JsonFields.h"
#include "content/LayerTable.h"
#include "content/LevelFile.h"
#include "content/LevelItems.h"
#include "content/LevelSky.h"
#include "content/LevelTemplate.h"
#include "content/TrackFence.h"
#include "content/UiArtPack.h"
#include "devtools/ContextMemuDemo.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/Presenter.h"
#include "platform/app/World.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/physics/Volume.h"
#include "platform/prefs/Prefs.h"
#include "platform/spline/SplinePath.h"
#include "track/FenceWall.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Prints the one error line and returns exit code 2, so a caller can write `return fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "scooptoss author: %s\n", message.c_str());
    return 2;
}

// Fills both the raw text and the parsed level: foods edits the text itself, so the file's layout
// survives. Only the first collected error is passed on, because the command promises a single
// line. On failure `level` is left as it was.
bool readLevel(const std::string& path, std::string& text, LevelData& level, std::string& error) {
    std::vector<std::string> errors;
    std::optional<std::string> read = readTextFile(path, LevelLimits::kFileBytes, errors);
    if (!read) {
        error = errors.empty() ? path + ": cannot be read" : errors.front();
        return false;
    }
    text = std::move(*read);
    auto parsed = parseLevel(text, path, errors);
    if (!parsed) {
        error = errors.empty() ? path + ": not a level" : errors.front();
        return false;
    }
    level = *parsed;
    return true;
}

// Millimetres are plenty, and the file reads 5.5 rather than 5.5000000001.
double rounded(float v) {
    // Widening to double before scaling matters: 0.1f is about 0.100000001 as a double, becomes
    // 100.000001, rounds to 100 and comes back as 0.1. Rounding in float would bring the stray
    // digits back.
    return std::round(static_cast<double>(v) * 1000) / 1000;
}

// One item a line, as the shipped level files lay them out.
std::string foodItem(const std::string& kind, float d, float x) {
    // Doubled braces are literal braces to fmt. The values go through the JSON library, so a kind
    // is quoted and escaped and numbers are valid JSON whatever the locale.
    return fmt::format(R"({{ "type": "food", "kind": {}, "d": {}, "x": {} }})",
                       nlohmann::json(kind).dump(), nlohmann::json(rounded(d)).dump(),
                       nlohmann::json(rounded(x)).dump());
}

// The new text replaces the file only once it is complete: a failed write keeps the old file.
bool replaceFile(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    // The temporary file sits in the same folder as the target, so the rename does not have to
    // cross file systems.
    fs::path temp = path + ".author-new";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        out << text;
        // Flushing first makes a late write error, such as a full disk, show in the stream state
        // tested next.
        out.flush();
        if (!out) {
            error = path + ": cannot be written";
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is built before `ec` is reused by the clean-up call.
        error = fmt::format("{}: cannot be replaced ({})", path, ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Why the grid cannot go where it was asked, or empty when it can.
std::string checkGrid(const AuthorOptions& o, const LevelData& level) {
    // Tested first, so the row arithmetic below works on a small positive count.
    if (o.count < 1 || o.count > kMaxAuthorFoods)
        return fmt::format("--count: {} is outside 1 .. {}", o.count, kMaxAuthorFoods);
    float length = polylineLength(level.trackPoints);
    // The isfinite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(o.at) || o.at < 0 || o.at > length)
        return fmt::format("--at: {} is outside the track (0 .. {:.1f})", o.at, length);
    // Rows of nine, 0.5 apart from 0.5 on; columns at x -1.5 .. 2.5.
    float last = o.at + 0.5f * static_cast<float>(o.count / 9 + 1);
    if (last > length)
        return fmt::format(
            "--at: the grid from {} reaches {:.1f}, beyond the track's end at {:.1f}", o.at, last,
            length);
    // The outermost column stands at x 2.5, so half the width must reach it: a width of 5 just
    // passes, 4.8 gives 2.4 and is refused.
    if (level.trackWidth / 2 < 2.5f)
        return fmt::format("{}: track.width: the grid needs a width of at least 5, not {}", o.level,
                           level.trackWidth);
    return "";
}

// The grid as CreateMinFoods lays it, read back as (kind, x, z) from the copies it made.
int foods(const AuthorOptions& o) {
    // Everything is checked before the world is built or the file touched, so a refused request
    // leaves the level as it was.
    std::string text, error;
    LevelData level;
    if (!readLevel(o.level, text, level, error)) return fail(error);
    if (o.kinds.empty()) return fail("--kinds: give at least one food kind");
    for (const std::string& kind : o.kinds)
        if (!findFoodKind(kind))
            return fail(fmt::format("--kinds: no food kind \"{}\"", kind.substr(0, 40)));
    if (std::string why = checkGrid(o, level); !why.empty()) return fail(why);

    // The seed goes to the world, which is what makes `--seed` govern the random kind picks.
    engine::World world({.seed = o.seed});
    engine::Object& grid = world.scene().create("CreateMinFood");
    auto& creator = grid.add<CreateMinFood>();
    // The callbacks do nothing because only each copy's name and position are read back.
    for (const std::string& kind : o.kinds)
        creator.minFoods.push_back({kind, [](engine::Object&) {}});
    creator.createCount = o.count;
    creator.CreateMinFoods();
    std::vector<std::string> added;
    for (engine::Object* food : grid.children()) {
        engine::Vec3 p = food->transform().localPosition();
        // A copy's local z is its offset down the track and x its offset across: at 2, a copy at z
        // 0.5 is written with d 2.5.
        added.push_back(foodItem(food->name(), o.at + p.z, p.x));
    }

    // Counts the entries of "items": 0 when the key is absent, -1 when the text does not parse, is
    // not an object or holds something other than an array there. Parsing without exceptions lets
    // it test an edit that may have gone wrong.
    auto itemsNow = [](const std::string& json) -> long {
        auto root = nlohmann::ordered_json::parse(json, nullptr, false);
        if (root.is_discarded() || !root.is_object()) return -1;
        auto it = root.find("items");
        return it == root.end() ? 0 : it->is_array() ? static_cast<long>(it->size()) : -1;
    };
    // Clamps the -1 of an unusable "items" to 0, since the rewrite below starts such a list
    // afresh.
    long before = std::max(itemsNow(text), 0L);
    std::optional<std::string> edited = appendToArray(text, "items", added);
    // The text edit is trusted only if the result parses again with the right count: 3 items
    // before and 18 added must give 21.
    if (!edited || itemsNow(*edited) != before + static_cast<long>(added.size())) {
        // A layout it cannot follow: rewrite the whole file, keeping its key order.
        auto root = nlohmann::ordered_json::parse(text);
        auto& items = root["items"];
        // A missing key has just been created as null by the lookup above, so it too becomes an
        // empty array here.
        if (!items.is_array()) items = nlohmann::ordered_json::array();
        for (const std::string& item : added)
            items.push_back(nlohmann::ordered_json::parse(item));
        edited = root.dump(2) + "\n";
    }
    if (!replaceFile(o.level, *edited, error)) return fail(error);
    std::printf("%s: added %zu food items\n", o.level.c_str(), added.size());
    return 0;
}

// Builds only the track's path and its walls, not the whole level, and prints each box in world
// space. Nothing is written to the level file.
int fence(const AuthorOptions& o) {
    std::string text, error;
    LevelData level;
    if (!readLevel(o.level, text, level, error)) return fail(error);
    // Layers are named before any object is built, as in preview.
    nameLayers();
    engine::World world;
    engine::Object& root = world.scene().create(level.name);
    auto& path = root.add<engine::SplinePath>();
    path.setPoints(level.trackPoints);
    for (FenceWall* wall : buildTrackFence(root, path.spline(), level.trackWidth)) {
        // The boxes are not direct children of the wall's object but sit in a container named
        // "FenceWall" beneath it.
        engine::Object* container = wall->object().find("FenceWall");
        for (engine::Object* box : container->children()) {
            auto* volume = box->get<engine::BoxVolume>();
            engine::Vec3 c = box->transform().position(), s = volume->size();
            std::printf("%s/%s centre (%.3f, %.3f, %.3f) size (%.3f, %.3f, %.3f) angle %.3f\n",
                        wall->object().name().c_str(), box->name().c_str(), c.x, c.y, c.z, s.x, s.y,
                        s.z, box->transform().eulerAngles().y);
        }
    }
    return 0;
}

// What the top view must hold: the road with its props beside it, the girl past the end.
struct Bounds {
    float minX, maxX, minZ, maxZ;
};

Bounds previewBounds(const engine::Spline& curve, float trackWidth) {
    const float side = trackWidth / 2 + 9, before = 4, after = 10;
    // The limits start inside out, so the first sample replaces all four.
    Bounds b{1e9f, -1e9f, 1e9f, -1e9f};
    // The step is clamped to the curve's length so the very end is sampled once before the loop
    // breaks: length 2.5 visits 0, 1, 2 and 2.5.
    for (float d = 0;; d = std::min(d + 1, curve.length())) {
        engine::Vec3 p = curve.position(d);
        b.minX = std::min(b.minX, p.x - side), b.maxX = std::max(b.maxX, p.x + side);
        b.minZ = std::min(b.minZ, p.z - before), b.maxZ = std::max(b.maxZ, p.z + after);
        if (d >= curve.length()) break;
    }
    return b;
}

// The level as it stands before the first tap, drawn straight from above onto one PNG.
int preview(const AuthorOptions& o) {
    std::string text, error;
    LevelData level;
    if (!readLevel(o.level, text, level, error)) return fail(error);
    if (o.out.empty()) return fail("--out: give the PNG file to write");
    // Checked before anything is drawn, because writing the PNG would destroy the level being
    // previewed.
    if (sameFile(o.out, o.level))
        return fail(
            fmt::format("--out names the level {} itself: it would be overwritten", o.level));
    // The level's one-time hints and the ball's size read the store; a fresh one in memory.
    auto store = engine::Prefs::inMemory();
    store->setFloat("InitScale", 1);
    store->setInt("InitAdsorbNum", 100);
    // The store is handed over as a raw pointer that this function keeps alive, so from here on
    // every path must reach the matching reset near the end.
    PlayerPrefs::Use(store.get());
    nameLayers();
    // Failures below set the code instead of returning, so the store is always detached. The block
    // destroys the world before that happens.
    int code = 0;
    {
        engine::World world;
        engine::Object& copy = world.scene().instantiate(levelTemplate(level), level.name);
        // Moves the fog to 10000 and beyond, far past the camera's far clip of 200, so it cannot
        // veil a view taken from 100 up.
        if (auto* sky = copy.get<LevelSky>())
            sky->environment.fogStart = 1e4f, sky->environment.fogEnd = 2e4f;
        const engine::Spline& curve = copy.find("Track")->get<engine::SplinePath>()->spline();
        Bounds b = previewBounds(curve, level.trackWidth);
        float width = b.maxX - b.minX, length = b.maxZ - b.minZ;
        const float maxPixels = 4096;
        // Twelve pixels a unit, or fewer when either side would pass 4096: a length of 114 keeps
        // 12 and gives 1368 pixels, a length of 1000 drops to 4.096.
        const float pixelsPerUnit = std::min({12.0f, maxPixels / length, maxPixels / width});
        // Dividing and multiplying by 2 as integers rounds each side down to an even number, so
        // 277 becomes 276.
        world.setScreenSize(static_cast<int>(width * pixelsPerUnit) / 2 * 2,
                            static_cast<int>(length * pixelsPerUnit) / 2 * 2);

        engine::Object& eye = world.scene().create("PreviewCamera");
        eye.setTag("MainCamera");
        // Centred over the bounds at height 100; with the clip planes at 1 and 200 the view takes
        // in heights from 99 down to -100.
        eye.transform().setPosition({(b.minX + b.maxX) / 2, 100, (b.minZ + b.maxZ) / 2});
        // Looking straight down needs an up vector that is not vertical. Using +z puts the far end
        // of the track at the top of the picture.
        eye.transform().setRotation(
            glm::quatLookAtLH(engine::Vec3(0, -1, 0), engine::Vec3(0, 0, 1)));
        auto& camera = eye.add<engine::Camera>();
        camera.orthographic = true;
        // Half the picture's height in world units; the height runs along z, hence the length and
        // not the width.
        camera.lens.orthographicSize = length / 2;
        camera.lens.nearClip = 1;
        camera.lens.farClip = 200;

        // The context is declared before the renderer so that it outlives it. If it fails, no
        // renderer is attempted and `error` keeps the reason.
        auto context = engine::OffscreenContext::create(error);
        auto renderer = context ? engine::createGlRenderer(
                                      {.offscreen = true, .samples = 4, .art = &gameUiArt()}, error)
                                : nullptr;
        if (!renderer) {
            code = fail(error);
        } else {
            engine::Presenter presenter(world, std::move(renderer));
            // The callback refers to the local presenter, so it is cleared after the last step,
            // before the presenter goes away.
            world.onRender = [&] { presenter.present(); };
            for (int frame = 0; frame < 3; ++frame)
                world.step(1.0f / 60.0f);
            world.onRender = nullptr;
            engine::PixelImage image;
            // Reading the pixels reports no text of its own, so an empty `error` means that step
            // failed and not the PNG writing.
            if (!presenter.renderer().readPixels(image) || !engine::writePng(o.out, image, error))
                code = fail(error.empty() ? "could not read the frame back" : error);
        }
    }
    PlayerPrefs::Use(nullptr);
    if (code == 0) std::printf("%s: wrote %s\n", o.level.c_str(), o.out.c_str());
    return code;
}

} // namespace

// Options and callbacks hold references into `o`, so it must outlive the parse. The callbacks only
// record which command was given; the work waits for runAuthor. Exactly one sub-command is
// required.
CLI::App* addAuthorCommand(CLI::App& app, AuthorOptions& o) {
    CLI::App* author = app.add_subcommand("author", "Level-authoring commands on a level file");
    author->require_subcommand(1);
    CLI::App* foodsCmd = author->add_subcommand("foods", "Append a food grid to a level file");
    foodsCmd->add_option("level", o.level, "Level file")->required();
    foodsCmd->add_option("--count", o.count, "How many items (whole rows of nine), 1 .. 900")
        ->required();
    // Builds the help text from the kind table, joined with commas, so a new kind shows up without
    // an edit here.
    std::string kinds;
    for (const FoodKind& k : foodKinds())
        kinds += (kinds.empty() ? "" : ", ") + k.name;
    // The delimiter splits one argument into several kinds: candy,cherry arrives as two entries.
    foodsCmd->add_option("--kinds", o.kinds, "Food kinds to pick from: " + kinds)
        ->delimiter(',')
        ->required();
    foodsCmd->add_option("--at", o.at, "Distance down the track where the grid starts");
    foodsCmd->add_option("--seed", o.seed, "Seed of the kind picks");
    foodsCmd->callback([&o] { o.command = "foods"; });
    CLI::App* fenceCmd = author->add_subcommand("fence", "Print the side walls of a level");
    fenceCmd->add_option("level", o.level, "Level file")->required();
    fenceCmd->callback([&o] { o.command = "fence"; });
    CLI::App* previewCmd =
        author->add_subcommand("preview", "Render the whole track from above to a PNG");
    previewCmd->add_option("level", o.level, "Level file")->required();
    previewCmd->add_option("--out", o.out, "PNG file to write")->required();
    previewCmd->callback([&o] { o.command = "preview"; });
    author->add_subcommand("test", "The sample command")->callback([&o] { o.command = "test"; });
    return author;
}

// A command name that matches none of the three runs the sample command, so a new sub-command
// needs its own line here as well as its callback.
int runAuthor(const AuthorOptions& o) {
    if (o.command == "foods") return foods(o);
    if (o.command == "fence") return fence(o);
    if (o.command == "preview") return preview(o);
    engine::Log::setEnabled(true); // the command's whole output is its log line
    engine::World world;
    world.scene().create("ContextMemuDemo").add<ContextMemuDemo>().Test();
    return 0;
}
