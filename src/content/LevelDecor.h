// Decorations of a level copy: gold coins spinning beside the road, gumballs drifting in to their
// spots beside it, the theme's props on the ground further out, and the one-time arrow that
// points the way on the very first run.
#pragma once

#include "content/LevelTheme.h"
#include "platform/core/Object.h"
#include "platform/spline/Spline.h"

void buildLevelDecor(engine::Object& root, const engine::Spline& curve, float trackWidth,
                     const LevelTheme& theme);
