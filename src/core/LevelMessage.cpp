/*
 * Hides the reaction effects and rating label at level start, skipping anchors left unset.
 */
#include "core/LevelMessage.h"

void LevelMessage::onStart() {
    if (rainBowEffects) rainBowEffects->setActive(false);
    if (cryEffects) cryEffects->setActive(false);
    if (textPro) textPro->object().setActive(false);
    if (sickEffect) sickEffect->object().setActive(false);
}
