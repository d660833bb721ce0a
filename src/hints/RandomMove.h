// A wanderer that walks back to its parent's origin at `speed`, facing away from it; once there
// every new walk has length 0.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/tween/Tweens.h"

class RandomMove : public BaseBehaviour {
public:
    float speed = 0.5f; // world units per second

    engine::Vec3 GetRandomPos() const { return engine::Vec3(0); }

protected:
    void onUpdate() override;

private:
    engine::Tween moveTween;
};
