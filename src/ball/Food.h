// One food item: on the track, stuck to the ball (in the outer container of its depth), or
// fallen. Sticks when the ball touches it and the ball can carry it; FoodFall lets it drop.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Volume.h"

#include <optional>

class PlayerController;

class Food : public BaseBehaviour {
public:
    int attractNum = 1;      // added to the carried amount when it sticks
    float adsorbedScale = 1; // the ball's scale must be at least this to take it
    bool isByAdsorb = false; // stuck to the ball
    // Its volume, found once: compaction seats hundreds of items a frame.
    engine::Ref<engine::BoxVolume> volume;

    void FoodFall();
    // The colour it shows (its first material's); white without a renderer.
    engine::Vec4 Colour() const;

protected:
    void onCreate() override;
    void onTriggerEnter(engine::Volume& other) override;

private:
    engine::Ref<engine::Object> icePlayer;
    engine::Ref<PlayerController> playerCtr;
    engine::Ref<engine::Object> fallPos;
    std::optional<engine::RayHit> hit;
};
