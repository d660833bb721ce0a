// A bar swinging across the track. A hit throws the ball back along the track and lets it
// return, slows its roll meanwhile (IsObstacled, shared by all obstacles) and sheds food. Then
// the bar lets the ball by: a bar whose swing covers the lane would otherwise meet the ball again
// the moment it returns, and hold it on the track for good. Meanwhile the bar is drawn sunk
// into the road, so the ball is seen rolling over where it stood rather than through it.
#pragma once

#include "ball/Knockback.h"
#include "core/BaseBehaviour.h"
#include "platform/tween/Tweens.h"

#include <cstdint>

class PlayerController;

enum class Direction : int32_t { Right = 0, Left = 1 };

// The swing's first direction as level files spell it.
struct DirectionName {
    const char* name;
    Direction type;
};
inline constexpr DirectionName kDirectionNames[] = {{"Right", Direction::Right},
                                                    {"Left", Direction::Left}};

class Obstacle : public BaseBehaviour, public Knockback {
public:
    Direction direction = Direction::Right;
    int subNum = 0;

protected:
    void onStart() override;
    void onTriggerEnter(engine::Volume& other) override;
    void onUpdate() override;

private:
    // How far the track must carry the ball from a hit to clear the bar.
    float Clearance(const engine::Volume& ball) const;
    void SinkUnder(bool under, float seconds);

    engine::Tween seq;
    engine::Ref<PlayerController> playerCtr;
    engine::Vec3 icePlayerPos{0};
    float passAt = 0; // the follower's distance from which this bar can hit the ball again
    bool sunk = false;
};
