// The track's invisible side walls: a fence of boxes along each road edge, built from path
// points sampled along the track when a level copy is built. They only stop fallen food.
#pragma once

#include "platform/core/Object.h"
#include "platform/spline/Spline.h"

class FenceWall;

// Builds "LeftFence" and "RightFence" under `root` and returns their builders.
std::vector<FenceWall*> buildTrackFence(engine::Object& root, const engine::Spline& curve,
                                        float trackWidth);
