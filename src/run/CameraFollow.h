// A smooth-follow camera: trails `target` `distance` behind and `height` above it, turning with
// its heading at most rotationDamping degrees per second. It only places the camera; it never
// turns it.
#pragma once

#include "core/BaseBehaviour.h"

class CameraFollow : public BaseBehaviour {
public:
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Object> lootAt; // set to target when empty
    float distance = 10;                // world units
    float height = 4;                   // world units
    float heightDamping = 4;            // per second
    float rotationDamping = 100;        // degrees per second

    // The heading (y Euler angle, degrees) the camera trails along.
    float heading() const { return headingDegrees; }

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    float headingDegrees = 0;
};
