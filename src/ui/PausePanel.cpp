#include "ui/PausePanel.h"

void PausePanel::Show(const std::string& text) {
    if (prompt) prompt->text = text;
    if (veil) veil->setActive(true);
}

void PausePanel::Hide() {
    if (veil) veil->setActive(false);
}

bool PausePanel::IsShown() const {
    return veil && veil->activeSelf();
}
