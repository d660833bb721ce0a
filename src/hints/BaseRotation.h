// Decorations that move by themselves: BaseRotation spins an object about one local axis every
// physics step (money and pickups) and can bob it up and down.
#pragma once

#include "core/BaseBehaviour.h"

#include <cstdint>

enum class DirectionEnum : int32_t { X = 0, Y = 1, Z = 2 };

class BaseRotation : public BaseBehaviour {
public:
    DirectionEnum direction = DirectionEnum::X;
    bool stop = false;
    float speed = 100; // degrees per second
    float offest = 0;  // bob height above the start height, world units

    engine::RoutineTask MoneyMove();
    engine::Vec3 axis() const { return vDir; }

protected:
    void onStart() override;
    void onFixedUpdate() override;

private:
    engine::Vec3 vDir{0};
    float posY = 0; // world height when it started
};
