// The JSON form of the saved record, written and read exactly: decimals are JSON numbers in their
// plain form with every digit of their scale ({"player":{"TurnSpeed":1.50,...}} keeps 1.50).
#pragma once

#include "persistence/GameData.h"

#include <optional>
#include <string>

class GameDataJson {
public:
    // One object, no spaces: {"player":{"TurnSpeed":1.5,"Speed":4,"Money":80}}.
    static std::string Write(const GameData& data);
    // The record, or nullopt with `error` naming the field ("player.Money: ...") or the syntax
    // fault. Members other than the record's own are ignored.
    static std::optional<GameData> Read(const std::string& text, std::string& error);
};
