/*
 * Builds the pause overlay, a dimming veil with a prompt on it, and hands its parts to the
 * PausePanel that controls them.
 */
#include "content/PauseScreen.h"

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "ui/PausePanel.h"

PausePanel& buildPauseScreen(engine::Object& uiRoot) {
    engine::Object& holder = uibuild::node(uiRoot, "PausePanel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& panel = holder.add<PausePanel>();
    // Far past the reference area: a screen of any shape is covered to its edges.
    engine::Object& veil = uibuild::node(holder, "Veil", {0.5f, 0.5f}, {0, 0}, {8000, 8000});
    uibuild::image(veil, palette::pauseVeil);
    engine::Object& pill = uibuild::node(veil, "Prompt", {0.5f, 0.5f}, {0, 0}, {760, 180});
    // Not a raycast target, so a tap on the prompt reaches the veil behind it.
    uibuild::image(pill, palette::hudPill, 90).raycastTarget = false;
    engine::Object& line = uibuild::node(pill, "Text", {0.5f, 0.5f}, {0, 0}, {700, 130});
    panel.prompt = &uibuild::text(line, PausePanel::ContinueText, 84, palette::textLight);
    panel.veil = veil;
    // The hint must already be on the UI root, otherwise nothing is added to hiddenUnder.
    if (engine::Object* hint = uiRoot.find("TapToStart"))
        for (engine::Graphic* graphic : hint->getAllInChildren<engine::Graphic>(true))
            panel.hiddenUnder.emplace_back(graphic);
    // Only the veil is switched off; the holder with the panel stays active.
    veil.setActive(false);
    return panel;
}
