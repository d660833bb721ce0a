// The mark a cream pool carries above its middle, from its kind and effect: the capacity it gives
// ("+20") beside a bag, and for sick cream a skull and rising bubbles, so a pool reads as what it
// does and never as a floor decal.
#pragma once

#include "platform/core/Object.h"
#include "track/CreamPool.h"

// Returns the mark's root, under `pool`.
engine::Object& buildPoolMark(engine::Object& pool, CreamType type, glm::vec4 creamColour);
