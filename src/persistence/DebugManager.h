// Developer aids on a scene object: the switch of the developer log, and key D, which wipes the
// whole preference store (progress, money, upgrades, switches, flags and the saved record).
#pragma once

#include "core/BaseBehaviour.h"

class DebugManager : public BaseBehaviour {
public:
    bool logEnabled = true; // false silences every developer log line of the game

protected:
    void onStart() override;
    void onUpdate() override;
};
