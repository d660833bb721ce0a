// A ball header reaching up into the run flow: the layer check must refuse it.
#pragma once

#include "core/NameCode.h"
#include "run/GameManager.h"
