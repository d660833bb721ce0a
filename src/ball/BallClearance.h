// What is drawn of the ball keeps clear of the hazards and of the food it rolls over without
// taking: a hit shows the ball at the bar's face, not inside it, a hazard that has hit the ball
// sinks into the road so the ball rolls on over where it stood, and food the ball cannot take is
// parted aside as it passes. The ball stays on the road throughout. Drawing only: every nudge is
// taken back before the next physics step and before any other behaviour's frame, so hits and
// pickups stay as the physics has them.
#pragma once

#include "platform/core/Object.h"
#include "platform/physics/Volume.h"
#include "platform/tween/Tweens.h"

#include <vector>

class Food;
class PlayerController;

class BallClearance : public engine::Behaviour {
public:
    // A hazard whose box the drawn ball never enters, whether its volume is on or spent.
    void KeepOutOf(engine::Object& hazard);
    // Draws a hazard kept out of sinking under the road, or rising back, over `seconds`.
    void Sink(const engine::Object& hazard, bool under, float seconds);
    // A track item the drawn ball parts while the ball does not take it.
    void Part(Food& food);
    int executionOrder() const override { return -1000; } // takes back before anyone reads

protected:
    void onFixedUpdate() override { TakeBack(); }
    void onUpdate() override { TakeBack(); }
    void onLateUpdate() override;

private:
    struct Hazard {
        engine::Ref<engine::BoxVolume> box;
        float sunk = 0; // drawn this far below where it is
        engine::Tween sinking;
    };
    struct Nudge {
        engine::Ref<engine::Object> object;
        engine::Vec3 local; // the move, in its parent's space
        engine::Vec3 drawn; // where it was drawn, local
    };
    void TakeBack();
    void Move(engine::Object& o, engine::Vec3 worldDelta);
    void SinkHazards();
    void PushBallOut(PlayerController& ctr);
    void PartFood(const PlayerController& ctr);

    std::vector<Hazard> hazards;
    std::vector<engine::Ref<Food>> trackFood;
    std::vector<Nudge> nudges;
};
