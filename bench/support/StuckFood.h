// Food stuck around the ball without rolling over it: a fixture's carried amount on demand.
#pragma once

namespace engine {
class Scene;
}
class PlayerController;

// `count` candies spread over the ball's surface, three layers deep, counted as carried.
void stickAround(engine::Scene& scene, PlayerController& ctr, int count);
