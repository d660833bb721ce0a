// The HUD (money counter, level label, fill bar), the victory screen and the money panel, with
// the UI manager on the UI root wired to them.
#pragma once

#include "platform/core/Object.h"

class UIManager;

UIManager& buildHud(engine::Object& uiRoot);
