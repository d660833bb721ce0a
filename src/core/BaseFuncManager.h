// Base of the function managers (sound, vibration, data, pools) that sit under one scene object.
#pragma once

#include "core/BaseBehaviour.h"

class BaseFuncManager : public BaseBehaviour {
protected:
    void onStart() override {}
    void onUpdate() override {}
};
