// The saved data record: what the game keeps of the player beyond the plain preference keys.
// Written as JSON under "Data" (see GameDataJson.h); DataManager holds the one copy in memory.
#pragma once

#include "persistence/Decimal.h"

class BaseData {
public:
    Decimal Speed;
    Decimal Money;
};

class Player : public BaseData {
public:
    Decimal TurnSpeed;
};

class GameData {
public:
    Player player;
};
