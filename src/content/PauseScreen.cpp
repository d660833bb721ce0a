#include "content/PauseScreen.h"

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "ui/PausePanel.h"

PausePanel& buildPauseScreen(engine::Object& uiRoot) {
    engine::Object& holder = uiRoot.scene().create("PausePanel", &uiRoot);
    holder.add<engine::RectTransform>().stretch();
    auto& panel = holder.add<PausePanel>();
    engine::Object& veil = uiRoot.scene().create("Veil", &holder);
    veil.add<engine::RectTransform>().stretch();
    uibuild::image(veil, palette::pauseVeil);
    engine::Object& pill = uibuild::node(veil, "Prompt", {0.5f, 0.5f}, {0, 0}, {760, 180});
    uibuild::image(pill, palette::hudPill, 90).raycastTarget = false;
    engine::Object& line = uibuild::node(pill, "Text", {0.5f, 0.5f}, {0, 0}, {700, 130});
    panel.prompt = &uibuild::text(line, PausePanel::ContinueText, 84, palette::textLight);
    panel.veil = veil;
    veil.setActive(false);
    return panel;
}
