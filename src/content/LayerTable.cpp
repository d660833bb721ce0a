/*
 * Registers a display name for each layer number the game uses, through the engine's setLayerName.
 */
#include "content/LayerTable.h"

#include "core/NameCode.h"
#include "platform/physics/LayerNames.h"

#include <string>

void nameLayers() {
    engine::setLayerName(NameCode::LayerDefault, "Default");
    engine::setLayerName(NameCode::LayerTransparentFX, "TransparentFX");
    engine::setLayerName(NameCode::LayerIgnoreRaycast, "Ignore Raycast");
    engine::setLayerName(NameCode::LayerGround, "Ground");
    engine::setLayerName(NameCode::LayerWater, "Water");
    engine::setLayerName(NameCode::LayerUI, "UI");
    engine::setLayerName(NameCode::LayerFood, "Food");
    engine::setLayerName(NameCode::LayerPlayer, "Player");
    // Relies on LayerOuter1 to LayerOuter8 being consecutive numbers. The suffix counts from 1, so
    // LayerOuter1 itself becomes "Outer1" and LayerOuter1 + 2 becomes "Outer3".
    for (int k = NameCode::LayerOuter1; k <= NameCode::LayerOuter8; ++k)
        engine::setLayerName(k, "Outer" + std::to_string(k - NameCode::LayerOuter1 + 1));
    engine::setLayerName(NameCode::LayerFall, "Fall");
    engine::setLayerName(NameCode::LayerWall, "Wall");
}
