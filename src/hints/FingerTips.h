// The steering hint: a hand tracing a looping stroke through nine points (the children of its
// parent, its own object among them) until the first press on the game, which hides the whole
// hint.
#pragma once

#include "core/BaseBehaviour.h"

#include <vector>

class FingerTips : public BaseBehaviour {
public:
    std::vector<engine::Vec3> vector3s; // local positions, p0 to p8

    void Move();
    void Hide();

protected:
    void onStart() override;
    void onUpdate() override;
};

// True when a touch or the primary mouse button went down this frame outside the UI's widgets:
// the press that starts the run, not one on the settings or an upgrade.
bool PressBegan(const engine::Scene& scene);
