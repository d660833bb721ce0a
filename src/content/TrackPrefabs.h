// Templates of the track elements: gates (a raising gate is a green arch with "+", a lowering
// one a red arch with "-" and a notch on top, so they read apart without colour too), cream
// pools, swinging bars and thorns.
#pragma once

#include "content/LevelFile.h"
#include "platform/core/Scene.h"

engine::Prefab gateTemplate(const LevelItem& item, float trackWidth);
engine::Prefab poolTemplate(const LevelItem& item);
engine::Prefab obstacleTemplate(const LevelItem& item, float trackWidth);
engine::Prefab thornTemplate(const LevelItem& item);
