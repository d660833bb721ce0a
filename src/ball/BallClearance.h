// What is drawn of the ball keeps clear of the hazards and of the food it rolls over without
// taking: a hit shows the ball at the bar's face, not inside it, and food the ball cannot take
// is parted aside as it passes. Drawing only: every nudge is taken back before the next physics
// step and before any other behaviour's frame, so hits and pickups stay as the physics has them.
#pragma once

#include "platform/core/Object.h"
#include "platform/physics/Volume.h"

#include <vector>

class Food;
class PlayerController;

class BallClearance : public engine::Behaviour {
public:
    // A hazard's box the drawn ball never enters, whether its volume is on or spent.
    void KeepOutOf(engine::BoxVolume& hazard);
    // A track item the drawn ball parts while the ball does not take it.
    void Part(Food& food);
    int executionOrder() const override { return -1000; } // takes back before anyone reads

protected:
    void onFixedUpdate() override { TakeBack(); }
    void onUpdate() override { TakeBack(); }
    void onLateUpdate() override;

private:
    struct Nudge {
        engine::Ref<engine::Object> object;
        engine::Vec3 local;
    };
    void TakeBack();
    void Move(engine::Object& o, engine::Vec3 worldDelta);
    void PushBallOut(PlayerController& ctr);
    void PartFood(const PlayerController& ctr);

    std::vector<engine::Ref<engine::BoxVolume>> hazards;
    std::vector<engine::Ref<Food>> trackFood;
    std::vector<Nudge> nudges;
};
