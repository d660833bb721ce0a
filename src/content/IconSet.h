// The game's icons, drawn from signed-distance shapes into the UI's sprite atlas: coin, gear,
// speaker and vibration on/off, a pointing hand, star, circle, heart, arrow, check, cross,
// play, ring, sparkle, glow. No image files to ship.
#pragma once

#include "platform/render/SpriteAtlas.h"

#include <vector>

std::vector<engine::SpriteDef> iconSet();
