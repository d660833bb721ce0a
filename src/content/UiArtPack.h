// The game's font and icons as baked at build time (tools/bake_ui_art.cpp), read once.
#pragma once

#include "platform/render/UiArt.h"

const engine::UiArt& gameUiArt();
