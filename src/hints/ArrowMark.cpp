/*
 * Ties a marker and its message to one stored flag, read on each enable and cleared when the
 * player enters the trigger. Enabling with any value but 1 switches the object off again, while
 * the bob and spin run on their own.
 */
#include "hints/ArrowMark.h"

#include "core/NameCode.h"
#include "hints/MsgTips.h"
#include "persistence/DataManager.h"
#include "platform/physics/Volume.h"
#include "platform/tween/Tweens.h"

void ArrowMark::onStart() {
    tweensOf(object())
        .moveY(object(), kBobHeight, moveSpeed)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::LoopType::Yoyo);
}

void ArrowMark::onEnable() {
    // A flag that was never stored reads -1, so the marker stays hidden until something writes 1.
    if (DataManager::GetKey(object().name()) == 1) {
        showMessage(true);
        return;
    }
    showMessage(false);
    object().setActive(false);
}

void ArrowMark::onDisable() {
    showMessage(false);
}

void ArrowMark::onUpdate() {
    transform().rotate(engine::Vec3(0, rotateSpeed * scene().time().delta, 0), engine::Space::Self);
}

void ArrowMark::onTriggerEnter(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player)) return;
    // Stored before the object goes inactive, so a later enable already reads 0.
    DataManager::SetKey(object().name(), 0);
    object().setActive(false);
    showMessage(false);
}

void ArrowMark::showMessage(bool on) {
    MsgTips* tips = object().getInChildren<MsgTips>(true);
    if (tips && tips->UI) tips->UI->setActive(on);
}
