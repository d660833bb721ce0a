/*
 * Turns a level's JSON text into a LevelData, or refuses it. Name, track and ball are all read
 * before the decision, so one pass can report problems in each of them, and a failure in one gives
 * no level. Theme and items come after that and cannot refuse the level. The unknown-field report
 * and the gate warning come last, as they need the keys asked for and the items read. An entry in
 * the error list therefore does not by itself mean that the level was refused.
 */
#include "content/LevelFile.h"

#include "content/JsonFields.h"
#include "content/LevelItems.h"
#include "content/LevelTheme.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <map>

using nlohmann::json;

namespace {

std::optional<BallTuning> readBall(JsonFields& f, const json& root) {
    const json* ball = f.required(root, "", "ball", json::value_t::object);
    if (!ball) return std::nullopt;
    // A reader that gives nullopt also adds an error, so an unchanged count proves that all five
    // values below can be dereferenced, and a changed one comes with every bad field reported.
    size_t before = f.errorCount();
    BallTuning t;
    auto speed = f.number(*ball, "ball", "speed", 0, 10000);
    auto offsetSpeed = f.number(*ball, "ball", "offsetSpeed", 0, 1000);
    auto reverse = f.number(*ball, "ball", "reverseRotateSpeed", 0.001f, 1000);
    auto norm = f.integer(*ball, "ball", "normAdsorbedFoodNum", 1, 100000);
    auto containers = f.integer(*ball, "ball", "adsorbedGoNum", 0, 8);
    if (f.errorCount() != before) return std::nullopt;
    // Runs after the count was compared, so a misspelt extra field is reported without costing the
    // level its ball.
    f.warnUnknown(*ball, "ball");
    t.speed = *speed;
    t.offsetSpeed = *offsetSpeed;
    t.reverseRotateSpeed = *reverse;
    t.normAdsorbedFoodNum = *norm;
    t.adsorbedGoNum = *containers;
    return t;
}

// The ball rolls along the track on the ground: each step goes forward over the ground, no
// steeper than it can roll, and the whole stays within the level's bounds.
void checkTrackPoint(JsonFields& f, const std::vector<glm::vec3>& points, size_t i, float& length) {
    using namespace LevelLimits;
    std::string path = fmt::format("track.points[{}]", i);
    const glm::vec3& p = points[i];
    // The limit holds for each axis on its own, not for the straight distance from the origin.
    if (std::abs(p.x) > kCoordinate || std::abs(p.y) > kCoordinate || std::abs(p.z) > kCoordinate)
        return f.fail(path, fmt::format("[{}, {}, {}] is farther than {} from the origin", p.x, p.y,
                                        p.z, kCoordinate));
    // The first point has no step to measure and adds no length.
    if (i == 0) return;
    glm::vec3 step = p - points[i - 1];
    // run is the distance over the ground and segment the full one: a step of (3, 4, 0) has a run
    // of 3 and a segment of 5.
    float run = std::hypot(step.x, step.z);
    float segment = glm::length(step);
    if (segment < kMinSegment) return f.fail(path, "the same point as the one before");
    // Multiplying instead of dividing by run copes with a step straight up: run is 0, so whatever
    // its height it counts as too steep.
    if (std::abs(step.y) > kMaxSlope * run)
        return f.fail(path, fmt::format("climbs or drops {} over {} along the ground, steeper "
                                        "than {}:1",
                                        step.y, run, kMaxSlope));
    length += segment;
}

bool readTrack(JsonFields& f, const json& root, LevelData& level) {
    const json* track = f.required(root, "", "track", json::value_t::object);
    if (!track) return false;
    size_t before = f.errorCount();
    auto width = f.number(*track, "track", "width", 1, 100);
    const json* points = f.required(*track, "track", "points", json::value_t::array);
    // points is null when the field was missing or wrong, which required has already reported.
    if (points && points->size() < 2) f.fail("track.points", "needs at least 2 points");
    if (points && points->size() > LevelLimits::kTrackPoints)
        f.fail("track.points",
               fmt::format("{} points, more than {}", points->size(), LevelLimits::kTrackPoints));
    // Past this line width and points are both present and the list's size is within its limits,
    // so the loop has bounded work.
    if (f.errorCount() != before) return false;
    float length = 0;
    for (size_t i = 0; i < points->size(); ++i) {
        auto p = f.vec3Value((*points)[i], fmt::format("track.points[{}]", i));
        // The first bad point ends the reading, since the next step would be measured from it.
        if (!p) return false;
        // Added before the check, which looks at this point and the one before by index. After a
        // failure the level holds part of a track, and parseLevel drops it.
        level.trackPoints.push_back(*p);
        size_t errors = f.errorCount();
        checkTrackPoint(f, level.trackPoints, i, length);
        // checkTrackPoint returns nothing, so a grown error count is how its refusal shows.
        if (f.errorCount() != errors) return false;
    }
    // length sums the straight steps between points: (0,0,0), (3,0,4), (3,0,10) give 5 + 6 = 11.
    if (length > LevelLimits::kTrackLength) {
        f.fail("track.points", fmt::format("the track is {} long, more than {}", length,
                                           LevelLimits::kTrackLength));
        return false;
    }
    f.warnUnknown(*track, "track");
    level.trackWidth = *width;
    return true;
}

// An unknown look is reported and the level keeps the default one.
void readTheme(JsonFields& f, const json& root, LevelData& level) {
    const json* theme = f.optional(root, "", "theme", json::value_t::string);
    // No theme, or one that is not a text, leaves the level's own default; only the second is
    // reported.
    if (!theme) return;
    std::string name = theme->get<std::string>();
    if (findTheme(name)) {
        level.theme = name;
        return;
    }
    std::string known;
    for (const LevelTheme& t : levelThemes())
        known += (known.empty() ? "" : ", ") + t.name;
    // The name is cut to 40 bytes to leave room for the list of known ones, as fail clips the
    // whole message.
    f.fail("theme", fmt::format("unknown \"{}\" (one of {}); \"{}\" is used", name.substr(0, 40),
                                known, defaultTheme().name));
}

// The game holds the capacity at its least (about half the ball's size) whatever the gates; a
// level whose capacity-down gates could take off a whole ball's worth says so, as without that
// floor the ball would shrink away from the base size.
void warnShrinkingGates(const LevelData& level, std::vector<std::string>& errors) {
    auto downOf = [](const LevelItem& gate) {
        // Gates of other kinds count as 0, so capacity gained elsewhere does not offset the loss.
        // A fraction is dropped.
        return gate.kind == "SubCapacityDoor" ? static_cast<int>(gate.value) : 0;
    };
    // Filled in a pass of its own, because a gate's partner may come later in the list.
    std::map<std::string, int> byId;
    for (const LevelItem& item : level.items)
        if (item.type == LevelItem::Type::Gate && !item.id.empty()) byId[item.id] = downOf(item);
    // Of a pair side by side the ball passes one: the worse one counts, once.
    int down = 0;
    for (const LevelItem& item : level.items) {
        if (item.type != LevelItem::Type::Gate) continue;
        if (item.partner.empty()) {
            down += downOf(item);
        } else if (item.id < item.partner) {
            // Where partners name each other, only the one with the smaller id adds. With "a"
            // taking 10 and "b" taking 30, "a" adds 30 and "b" adds nothing.
            down += std::max(downOf(item), byId[item.partner]);
        }
    }
    // Only a warning: the level is still returned.
    if (down >= level.ball.normAdsorbedFoodNum)
        errors.push_back(fmt::format("{}: gates: the capacity-down gates take off up to {}, a "
                                     "whole normAdsorbedFoodNum ({}) or more: the ball stops "
                                     "shrinking at about half its size",
                                     level.file, down, level.ball.normAdsorbedFoodNum));
}

} // namespace

std::optional<LevelData> parseLevel(const std::string& text, const std::string& file,
                                    std::vector<std::string>& errors) {
    // Repeats the limit of readTextFile for callers that hand over text directly.
    if (text.size() > LevelLimits::kFileBytes) {
        errors.push_back(fmt::format("{}: {} bytes, more than a level file may hold ({})", file,
                                     text.size(), LevelLimits::kFileBytes));
        return std::nullopt;
    }
    std::optional<json> parsed = parseJsonObject(text, file, LevelLimits::kJsonDepth, errors);
    if (!parsed) return std::nullopt;
    // JsonFields remembers objects by address, so every read below goes through this one tree.
    const json& root = *parsed;
    JsonFields f(file, errors);
    LevelData level;
    level.file = file;
    auto name = f.text(root, "", "name");
    bool trackOk = readTrack(f, root, level);
    auto ball = readBall(f, root);
    // Tested only now, so that a bad name does not hide problems in the track or the ball.
    if (!name || !trackOk || !ball) return std::nullopt;
    level.name = *name;
    level.ball = *ball;
    readTheme(f, root, level);
    readItems(f, root, level); // bad items are reported and left out
    // Must follow readTheme and readItems, or the root fields they ask for would be reported as
    // unknown.
    f.warnUnknown(root, "");
    warnShrinkingGates(level, errors);
    return level;
}

std::optional<LevelData> loadLevel(const std::string& path, std::vector<std::string>& errors) {
    std::optional<std::string> text = readTextFile(path, LevelLimits::kFileBytes, errors);
    if (!text) return std::nullopt;
    // The path doubles as the file name that starts each error line.
    return parseLevel(*text, path, errors);
}
