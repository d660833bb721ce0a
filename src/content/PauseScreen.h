// The pause screen over everything else on the UI root.
#pragma once

#include "platform/core/Object.h"

class PausePanel;

PausePanel& buildPauseScreen(engine::Object& uiRoot);
