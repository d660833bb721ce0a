/*
 * Runs the level-authoring subcommands in two stages: addAuthorCommand binds the command line to
 * one AuthorOptions and notes which subcommand was given, then runAuthor dispatches on that note.
 * The foods command builds a grid in a temporary world and appends it to the level's JSON, while
 * fence builds the side walls and only prints them. Both load the level through readLevel first
 * and return 2 on failure.
 */
#include "devtools/AuthorCommand.h"

#include "ball/CreateMinFood.h"
#include "content/FoodPrefabs.h"
#include "content/LayerTable.h"
#include "content/LevelFile.h"
#include "content/TrackFence.h"
#include "devtools/ContextMemuDemo.h"
#include "platform/app/World.h"
#include "platform/physics/Volume.h"
#include "platform/spline/SplinePath.h"
#include "track/FenceWall.h"

#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Returning the code lets a command report and stop in one statement; success is 0.
int fail(const std::string& message) {
    std::fprintf(stderr, "scooptoss author: %s\n", message.c_str());
    return 2;
}

// Hands back the raw text beside the parsed level, because foods edits the JSON itself. level is
// assigned only on success, and error carries just the first parse message.
bool readLevel(const std::string& path, std::string& text, LevelData& level, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    std::vector<std::string> errors;
    auto parsed = parseLevel(text, path, errors);
    if (!parsed) {
        error = errors.empty() ? path + ": not a level" : errors.front();
        return false;
    }
    level = *parsed;
    return true;
}

// The grid as CreateMinFoods lays it, read back as (kind, x, z) from the copies it made.
int foods(const AuthorOptions& o) {
    std::string text, error;
    LevelData level;
    if (!readLevel(o.level, text, level, error)) return fail(error);
    if (o.kinds.empty()) return fail("--kinds: give at least one food kind");
    engine::World world({.seed = o.seed});
    engine::Object& grid = world.scene().create("CreateMinFood");
    auto& creator = grid.add<CreateMinFood>();
    for (const std::string& kind : o.kinds) {
        if (!findFoodKind(kind)) return fail(fmt::format("--kinds: no food kind \"{}\"", kind));
        // The callback does nothing: only each copy's name and position are read back.
        creator.minFoods.push_back({kind, [](engine::Object&) {}});
    }
    creator.createCount = o.count;
    creator.CreateMinFoods();

    // Starting from the file's own JSON keeps its other fields and existing items. Object keys
    // come out sorted, as nlohmann::json stores them.
    nlohmann::json root = nlohmann::json::parse(text);
    nlohmann::json& items = root["items"];
    // operator[] adds a null entry when the level has no items; push_back below needs an array.
    if (!items.is_array()) items = nlohmann::json::array();
    for (engine::Object* food : grid.children()) {
        engine::Vec3 p = food->transform().localPosition();
        // Grid z becomes distance along the track: with --at 20, a copy at z 1.5 gets d 21.5. The
        // sideways x is kept as it is.
        items.push_back({{"type", "food"}, {"kind", food->name()}, {"d", o.at + p.z}, {"x", p.x}});
    }
    // Opening empties the file, so the kind checks, grid building and JSON edits all come before
    // it.
    std::ofstream out(o.level, std::ios::trunc);
    out << root.dump(2) << '\n';
    // Also catches a failed open, since the stream stays in its failed state through the write.
    if (!out) return fail(o.level + ": cannot be written");
    std::printf("%s: added %zu food items\n", o.level.c_str(), grid.children().size());
    return 0;
}

int fence(const AuthorOptions& o) {
    std::string text, error;
    LevelData level;
    if (!readLevel(o.level, text, level, error)) return fail(error);
    nameLayers();
    engine::World world;
    engine::Object& root = world.scene().create(level.name);
    auto& path = root.add<engine::SplinePath>();
    path.setPoints(level.trackPoints);
    for (FenceWall* wall : buildTrackFence(root, path.spline(), level.trackWidth)) {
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

} // namespace

// The callbacks hold o by reference and write to it during parsing, so it must outlive the parse
// and be the same object that runAuthor receives.
CLI::App* addAuthorCommand(CLI::App& app, AuthorOptions& o) {
    CLI::App* author = app.add_subcommand("author", "Level-authoring commands on a level file");
    // Exactly one subcommand must follow, so a successful parse leaves o.command set.
    author->require_subcommand(1);
    CLI::App* foodsCmd = author->add_subcommand("foods", "Append a food grid to a level file");
    foodsCmd->add_option("level", o.level, "Level file")->required();
    foodsCmd->add_option("--count", o.count, "How many items (whole rows of nine)")->required();
    // The comma delimiter splits one argument, so "--kinds a,b" gives two kinds.
    foodsCmd->add_option("--kinds", o.kinds, "Food kinds to pick from")->delimiter(',')->required();
    foodsCmd->add_option("--at", o.at, "Distance down the track where the grid starts");
    foodsCmd->add_option("--seed", o.seed, "Seed of the kind picks");
    foodsCmd->callback([&o] { o.command = "foods"; });
    CLI::App* fenceCmd = author->add_subcommand("fence", "Print the side walls of a level");
    fenceCmd->add_option("level", o.level, "Level file")->required();
    fenceCmd->callback([&o] { o.command = "fence"; });
    author->add_subcommand("test", "The sample command")->callback([&o] { o.command = "test"; });
    return author;
}

// Any command other than foods and fence, an empty one included, runs the sample.
int runAuthor(const AuthorOptions& o) {
    if (o.command == "foods") return foods(o);
    if (o.command == "fence") return fence(o);
    engine::Log::setEnabled(true); // the command's whole output is its log line
    engine::World world;
    world.scene().create("ContextMemuDemo").add<ContextMemuDemo>().Test();
    return 0;
}
