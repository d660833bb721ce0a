#include "content/LevelFile.h"

#include "content/JsonFields.h"
#include "content/LevelItems.h"
#include "content/LevelTheme.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

std::optional<BallTuning> readBall(JsonFields& f, const json& root) {
    const json* ball = f.required(root, "", "ball", json::value_t::object);
    if (!ball) return std::nullopt;
    size_t before = f.errorCount();
    BallTuning t;
    auto speed = f.number(*ball, "ball", "speed", 0, 10000);
    auto offsetSpeed = f.number(*ball, "ball", "offsetSpeed", 0, 1000);
    auto reverse = f.number(*ball, "ball", "reverseRotateSpeed", 0.001f, 1000);
    auto norm = f.integer(*ball, "ball", "normAdsorbedFoodNum", 1, 100000);
    auto containers = f.integer(*ball, "ball", "adsorbedGoNum", 0, 8);
    if (f.errorCount() != before) return std::nullopt;
    t.speed = *speed;
    t.offsetSpeed = *offsetSpeed;
    t.reverseRotateSpeed = *reverse;
    t.normAdsorbedFoodNum = *norm;
    t.adsorbedGoNum = *containers;
    return t;
}

bool readTrack(JsonFields& f, const json& root, LevelData& level) {
    const json* track = f.required(root, "", "track", json::value_t::object);
    if (!track) return false;
    size_t before = f.errorCount();
    auto width = f.number(*track, "track", "width", 1, 100);
    const json* points = f.required(*track, "track", "points", json::value_t::array);
    if (points && points->size() < 2) f.fail("track.points", "needs at least 2 points");
    if (points) {
        for (size_t i = 0; i < points->size(); ++i) {
            auto p = f.vec3Value((*points)[i], fmt::format("track.points[{}]", i));
            if (p) level.trackPoints.push_back(*p);
        }
    }
    if (f.errorCount() != before) return false;
    level.trackWidth = *width;
    return true;
}

// An unknown look is reported and the level keeps the default one.
void readTheme(JsonFields& f, const json& root, LevelData& level) {
    const json* theme = f.optional(root, "", "theme", json::value_t::string);
    if (!theme) return;
    std::string name = theme->get<std::string>();
    if (findTheme(name)) {
        level.theme = name;
        return;
    }
    std::string known;
    for (const LevelTheme& t : levelThemes())
        known += (known.empty() ? "" : ", ") + t.name;
    f.fail("theme", fmt::format("unknown \"{}\" (one of {}); \"{}\" is used", name.substr(0, 40),
                                known, defaultTheme().name));
}

} // namespace

std::optional<LevelData> parseLevel(const std::string& text, const std::string& file,
                                    std::vector<std::string>& errors) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(fmt::format("{}: not a JSON object", file));
        return std::nullopt;
    }
    JsonFields f(file, errors);
    LevelData level;
    level.file = file;
    auto name = f.text(root, "", "name");
    bool trackOk = readTrack(f, root, level);
    auto ball = readBall(f, root);
    if (!name || !trackOk || !ball) return std::nullopt;
    level.name = *name;
    level.ball = *ball;
    readTheme(f, root, level);
    readItems(f, root, level); // bad items are reported and left out
    return level;
}

std::optional<LevelData> loadLevel(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot be read", path));
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseLevel(text.str(), path, errors);
}
