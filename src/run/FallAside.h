// A missed ball is thrown onto the cone's height and falls from there; where it would come down
// on the girl, it glances off her and lands beside her, so her crying stays in view and the
// ball lies where it fell.
#pragma once

#include "core/BaseBehaviour.h"

class FallAside : public BaseBehaviour {
public:
    float speed = 4; // world units per second, sideways

protected:
    void onFixedUpdate() override;
};
