// The HUD (money counter, level label, fill bar), the victory screen and the money panel, with
// the UI manager on the UI root wired to them.
#pragma once

#include "platform/core/Object.h"

class UIManager;

UIManager& buildHud(engine::Object& uiRoot);

// The screen's four edges that flash red on a hit, each a node of its own under the UI root.
inline constexpr const char* kHitFlashEdges[] = {"HitFlashLeft", "HitFlashRight", "HitFlashBottom",
                                                 "HitFlashTop"};
