// A pointer in the world beside the ball that points at a target and shrinks away once the ball
// is within `distance` of it. Idle until ShowGuid gives it a target; nothing in the game does
// yet. The ball is taken from the ball controller when no player is set.
#pragma once

#include "core/SingletonManager.h"

class Guide : public SingletonManager<Guide> {
public:
    engine::Ref<engine::Object> target;
    float distance = 3; // world units

    void ShowGuid(engine::Object& newTarget);
    engine::Ref<engine::Object> player;

protected:
    void onLateUpdate() override;

private:
    float scaleTime = 0.5f; // seconds of every scale tween
};
