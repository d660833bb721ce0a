// The pools of the persistent scene: UI coins for the reward burst and the developer drop.
#pragma once

#include "pools/LPoolManager.h"

#include <vector>

std::vector<Pool> gamePools();
