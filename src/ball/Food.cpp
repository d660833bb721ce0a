/*
 * Carries an item from the track onto the ball and off again. A touch must pass the capacity,
 * layer and size checks before a ray toward the ball's centre finds what the item will sit on.
 * FoodFall reverses the pickup and gives the item's amount back to the total held by
 * PlayerController.
 */
#include "ball/Food.h"

#include "audio/Feedback.h"
#include "audio/RollingFoodSoundManager.h"
#include "audio/VibratorManager.h"
#include "ball/FoodPlacement.h"
#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "platform/physics/Body.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"

void Food::onCreate() {
    playerCtr = PlayerController::Instance();
    icePlayer = playerCtr->icePlayer;
    fallPos = LevelMessage::Instance()->foodFallPos;
    volume = object().get<engine::BoxVolume>();
    isByAdsorb = false;
}

void Food::onTriggerEnter(engine::Volume& other) {
    PlayerController& ctr = *playerCtr;
    // With 299 of 300 carried, an item worth 1 sticks and one worth 2 does not.
    if (ctr.curAdsorbedFoodNum + attractNum > ctr.canAdsorbedFoodNum || isByAdsorb) return;
    if (other.object().layer() < NameCode::LayerPlayer || adsorbedScale > ctr.playerScale) return;

    VibratorManager::Trigger(0);
    if (auto* sound = RollingFoodSoundManager::Instance()) sound->PlayAudio();

    engine::Vec3 dir = icePlayer->transform().position() - transform().position();
    auto& physics = *scene().service<engine::PhysicsWorld>();
    hit = castTowardBall(physics, transform().position(), dir, 2.0f);
    if (!hit) return;
    int layer = hit->object->layer();
    // seatOnBall picks the container by the hit layer's distance from LayerPlayer, so a lower
    // layer would index before the first one.
    if (layer > NameCode::LayerOuter1 || layer < NameCode::LayerPlayer) return;

    ctr.adsorbedGo.emplace_back(&object());
    ctr.curAdsorbedFoodNum = ctr.curAdsorbedFoodNum + attractNum;
    seatOnBall(*this, *hit, dir, ctr, physics);
    isByAdsorb = true;
    Feedback::Pickup(transform().position(), Colour());
}

engine::Vec4 Food::Colour() const {
    const auto* renderer = object().get<engine::MeshRenderer>();
    if (!renderer || renderer->materials().empty()) return engine::Vec4(1);
    return renderer->materials()[0].colour;
}

void Food::FoodFall() {
    // SelectFallFood counts only trigger volumes as carried, so turning solid also marks the item
    // as dropped.
    if (volume) {
        volume->setEnabled(true);
        volume->setTrigger(false);
    }
    object().setLayer(NameCode::LayerFall);
    if (fallPos) object().setParent(fallPos.get(), true);
    if (auto* body = object().get<engine::Body>()) body->setGravity(true);
    // Given back at once, because FoodsFall rereads the total before each item and stops shedding
    // when the rest fits.
    playerCtr->curAdsorbedFoodNum = playerCtr->curAdsorbedFoodNum - attractNum;
    isByAdsorb = false;
}
