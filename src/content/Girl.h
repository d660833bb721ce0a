// The end of each track: the girl holding the ice-cream cone the ball is thrown onto, her
// animator with the idle and the three reaction states, the rating label over her and the
// level's mood effects (rainbow, tears, sick bubbles, the splash on the cone).
#pragma once

#include "platform/core/Object.h"

class LevelMessage;

// Builds her under `parent` at `at` (world units), facing back down the track (-z), and fills
// the anchors of `message` that belong to her.
engine::Object& buildGirl(engine::Object& parent, engine::Vec3 at, LevelMessage& message);
