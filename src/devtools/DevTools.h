// Puts the developer tools into a running game: the pause and screenshot keys, the money-drop
// key, the markers key, the store-wipe key (D) and the frame counter (top left of the HUD).
#pragma once

#include "platform/core/Object.h"

void addDevTools(engine::Object& game);
