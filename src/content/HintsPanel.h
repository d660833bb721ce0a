// The settings gear in the HUD's top right (with its sound and vibration toggles) and the
// start-screen hints: the steering finger and the tap-to-start hand.
#pragma once

#include "platform/core/Object.h"

class SettingBtn;

SettingBtn& buildSettingsButton(engine::Object& canvas);
// Both hide themselves at the first press.
void buildStartHints(engine::Object& canvas);
