// A developer marker: a solid sphere of radius `size` at the object, drawn when gizmos are on.
#pragma once

#include "core/BaseBehaviour.h"

class DrawLine : public BaseBehaviour {
public:
    float size = 0.1f;

protected:
    void onGizmos() override;
};
