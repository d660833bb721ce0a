// Level files (assets/levels/*.json, format in docs/levels.md): the track and the ball's tuning.
// Loading checks every field and names the file and the field of each problem.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

// Bounds no real level comes near (the shipped ones are about 130 units long with 20 items); past
// them loading and play would take time and memory out of all proportion to the file.
namespace LevelLimits {
inline constexpr size_t kFileBytes = 1 << 20;
inline constexpr int kJsonDepth = 16;
inline constexpr size_t kTrackPoints = 500;
inline constexpr float kCoordinate = 10000; // world units from the origin, on each axis
inline constexpr float kTrackLength = 2000;
inline constexpr float kMinSegment = 0.01f; // shorter steps are the same point twice
inline constexpr float kMaxSlope = 1;       // rise over run: the ball rolls, it cannot climb
inline constexpr size_t kItems = 400;
inline constexpr int kFoods = 5000; // food items and grid cells together
} // namespace LevelLimits

struct BallTuning {
    float speed = 360;             // rolling rate of the visible ball, degrees per second
    float offsetSpeed = 10;        // smoothing rate of the pointer movement, per second
    float reverseRotateSpeed = 2;  // divisor from pointer movement to lean degrees
    int normAdsorbedFoodNum = 100; // capacity per unit of scale above 1; positive
    int adsorbedGoNum = 8;         // how many outer containers are counted (at most 8)
};

// One thing on the track, placed by its distance along the track (`d`) and its offset to the
// right of the centre line (`x`), world units.
struct LevelItem {
    enum class Type { Food, FoodGrid, Gate, Pool, Obstacle, Thorn };
    Type type = Type::Food;
    float d = 0, x = 0;
    std::string kind;        // food kind; door, cream, direction or thorn type name
    std::string id, partner; // gates: the pair's other gate
    std::string label;       // gates: the second label
    float value = 0;         // gates: the number shown
    int rows = 1, columns = 1;
    float spacing = 0.6f;                                // food grids, world units
    float length = 4, width = 4;                         // pools, world units
    int subNum = 0;                                      // obstacles and thorns: food-loss budget
    int spikes = 5;                                      // little thorns
    float time = 0.5f, strength = 0.3f, randomness = 90; // thorn shake
    int vibrato = 10;
};

struct LevelData {
    std::string file;
    std::string name;
    std::string theme = "meadow";       // a name from content/LevelTheme; a bad one is reported
    std::vector<glm::vec3> trackPoints; // the spline's control points, world units
    float trackWidth = 6;               // world units
    BallTuning ball;
    std::vector<LevelItem> items;
};

// nullopt when the level cannot be played; `errors` gets one line per problem.
std::optional<LevelData> parseLevel(const std::string& text, const std::string& file,
                                    std::vector<std::string>& errors);
std::optional<LevelData> loadLevel(const std::string& path, std::vector<std::string>& errors);
