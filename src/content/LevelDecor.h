// Decorations of a level copy: gold coins spinning beside the road, gumballs drifting in to their
// spots beside it, and the one-time arrow that points the way on the very first run.
#pragma once

#include "platform/core/Object.h"
#include "platform/spline/Spline.h"

void buildLevelDecor(engine::Object& root, const engine::Spline& curve, float trackWidth);
