// A missed ball is thrown onto the cone's height and falls from there; where it would come down
// on the girl, it glances off her and lands beside her, so her crying stays in view and the
// ball lies where it fell. Food falling onto her slides off her the same way.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/core/Object.h"

class FallAside : public BaseBehaviour {
public:
    float speed = 4; // world units per second, sideways

    // How far beside her a ball of `radius` lies clear of her.
    static float Clearance(float radius);

protected:
    void onFixedUpdate() override;

private:
    void pushFood(engine::Object& item, float step);
};
