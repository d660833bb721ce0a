/*
 * Switches the veil on and the graphics in hiddenUnder off, or back; Hide enables them all,
 * whatever their state before Show.
 */
#include "ui/PausePanel.h"

void PausePanel::Show(const std::string& text) {
    if (prompt) prompt->text = text;
    if (veil) veil->setActive(true);
    for (auto& graphic : hiddenUnder)
        if (graphic) graphic->setEnabled(false);
}

void PausePanel::Hide() {
    if (veil) veil->setActive(false);
    for (auto& graphic : hiddenUnder)
        if (graphic) graphic->setEnabled(true);
}

bool PausePanel::IsShown() const {
    return veil && veil->activeSelf();
}
