// The aim-line markers of the throw: fifteen dots, each under a holder of its own, kept out of
// sight below the ground until the aim places them along the arc.
#pragma once

#include "platform/core/Object.h"

#include <vector>

// Holders and dots in pairs (holder, dot, holder, dot, ...): the list the throw reads.
std::vector<engine::Ref<engine::Object>> buildAimLine(engine::Object& parent);
