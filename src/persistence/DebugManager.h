// Developer aids on a scene object: the switch of the developer log, and key D pressed twice
// within 2 s, which wipes the whole preference store (progress, money, upgrades, switches, flags
// and the saved record).
#pragma once

#include "core/BaseBehaviour.h"

class DebugManager : public BaseBehaviour {
public:
    bool logEnabled = true; // false silences every developer log line of the game
    static constexpr double kConfirmSeconds = 2;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    double armedAt = -1e9; // real time of the first D press waiting for its second
};
