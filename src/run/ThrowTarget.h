// The zone over the cone the throw aims for: shown only while the aim swings, breathing in
// height and depth so the eye finds it.
#pragma once

#include "core/BaseBehaviour.h"

class ThrowTarget : public BaseBehaviour {
public:
    float breathe = 0.12f; // share of its size

protected:
    void onUpdate() override;

private:
    float time = 0;
    bool shown = false; // its zones are built hidden
};
