// The upgrade panel at the bottom of the start screen: scale, capacity and income.
#pragma once

#include "platform/core/Object.h"

class EvolutionManager;

EvolutionManager& buildUpgradePanel(engine::Object& canvas);
