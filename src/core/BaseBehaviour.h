// Root of every game component: an engine behaviour the game's helpers hang on.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class BaseBehaviour : public engine::Behaviour {};
