#include "track/Thorn.h"

#include "audio/VibratorManager.h"
#include "ball/BallClearance.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/tween/Tweens.h"
#include "track/KnockFood.h"

#include <algorithm>
#include <cmath>

using engine::Ease;
using engine::LoopType;

namespace {
constexpr float kSinkSeconds = 0.12f; // gone before the ball is far into it
} // namespace

void Thorn::onStart() {
    PlayerController& ctr = *PlayerController::Instance();
    icePlayerPos = ctr.icePlayer->transform().localPosition();
    if (auto* clearance = ctr.object().get<BallClearance>()) clearance->KeepOutOf(object());
    auto& tweens = engine::tweensOf(scene());
    if (thornType == ThornType::LittleThorn) {
        for (size_t i = 0; i < thorns.size(); ++i) {
            if (!thorns[i]) continue;
            bool even = i % 2 == 0;
            engine::Tween rock = tweens.rotate(*thorns[i], {even ? 45.0f : -45.0f, 0, 0}, 0.5f);
            if (even) rock.ease(Ease::OutCirc);
            rock.loops(-1, LoopType::Yoyo);
        }
        return;
    }
    tweens.moveX(object(), transform().position().x + 1, 1.0f).loops(-1, LoopType::Yoyo);
}

void Thorn::onTriggerEnter(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player)) return;
    VibratorManager::Trigger(1);
    PlayerController& ctr = *PlayerController::Instance();
    if (auto* clearance = ctr.object().get<BallClearance>())
        clearance->Sink(object(), true, kSinkSeconds);
    // Before the shake: the hit's burst and the shake draw from the scene's sequence in this
    // order, as a seeded run has them.
    KnockFood(*this, ctr, subNum);
    engine::ShakeSettings shake;
    shake.strength = strength;
    // viborate counts the jolts of the whole shake; the engine's shake takes jolts per second.
    shake.vibrato = std::max(1, static_cast<int>(std::lround(viborate / time)));
    shake.randomness = radom;
    shake.snapping = false;
    shake.fadeOut = true;
    engine::tweensOf(scene())
        .shake(*ctr.icePlayer, time, shake)
        .onComplete([self = engine::Ref<Thorn>(this), ice = ctr.icePlayer] {
            if (!self) return;
            if (ice) ice->transform().setLocalPosition(self->icePlayerPos);
            if (auto* volume = self->object().get<engine::BoxVolume>()) volume->setEnabled(false);
        });
    for (int i = 0; i < 10; ++i)
        startRoutine(ctr.FoodNearPlayer());
}
