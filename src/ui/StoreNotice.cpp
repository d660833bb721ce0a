#include "ui/StoreNotice.h"

#include "persistence/PlayerPrefs.h"

#include <cctype>

std::string StoreNotice::Reason() {
    engine::Prefs* store = PlayerPrefs::Current();
    return store ? store->unsavedReason() : "";
}

void StoreNotice::onStart() {
    std::string why = Reason();
    panel->setActive(!why.empty());
    // Said as a sentence: "The game is open in another window".
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    reason->text = why;
}

void StoreNotice::onUpdate() {
    if (!panel->activeSelf()) return;
    // Real time: a paused game still takes the notice down.
    shownFor += scene().time().unscaledDelta;
    if (shownFor >= kShowSeconds) panel->setActive(false);
}
