// Whether an obstacle's knock-back holds the ball (the ball then rolls slower). Obstacles set
// it and the ball reads it; it lives with the ball, below the track elements, and Obstacle
// takes it over, so it is still called Obstacle::IsObstacled there.
#pragma once

struct Knockback {
    static inline bool IsObstacled = false;
};
