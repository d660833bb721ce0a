// Level files (assets/levels/*.json, format in docs/levels.md): the track and the ball's tuning.
// Loading checks every field and names the file and the field of each problem.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

struct BallTuning {
    float speed = 360;             // rolling rate of the visible ball, degrees per second
    float offsetSpeed = 10;        // smoothing rate of the pointer movement, per second
    float reverseRotateSpeed = 2;  // divisor from pointer movement to lean degrees
    int normAdsorbedFoodNum = 100; // capacity per unit of scale above 1; positive
    int adsorbedGoNum = 8;         // how many outer containers are counted (at most 8)
};

struct LevelData {
    std::string file;
    std::string name;
    std::vector<glm::vec3> trackPoints; // the spline's control points, world units
    float trackWidth = 6;               // world units
    BallTuning ball;
};

// nullopt when the level cannot be played; `errors` gets one line per problem.
std::optional<LevelData> parseLevel(const std::string& text, const std::string& file,
                                    std::vector<std::string>& errors);
std::optional<LevelData> loadLevel(const std::string& path, std::vector<std::string>& errors);
