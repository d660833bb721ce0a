// A level copy built from its level file: the track with its spline, the follower carrying the
// ball, and the level's anchors.
#pragma once

#include "content/LevelFile.h"
#include "platform/core/Scene.h"

engine::Prefab levelTemplate(const LevelData& level);
