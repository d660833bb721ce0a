// Shared steps of pickup and compaction: the ray toward the ball's centre, and seating an item
// where it hit (one layer out, in the container of that layer, up axis toward the centre).
#pragma once

#include "platform/physics/PhysicsWorld.h"

class Food;
class PlayerController;

// Every layer but "ignore raycast", triggers counting as hits.
std::optional<engine::RayHit> castTowardBall(const engine::PhysicsWorld& physics, engine::Vec3 from,
                                             engine::Vec3 dir, float maxDistance);
void seatOnBall(Food& food, const engine::RayHit& hit, engine::Vec3 dir, PlayerController& ctr,
                engine::PhysicsWorld& physics);
