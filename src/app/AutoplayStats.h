// What a headless autoplay run cost: wall time against the game time it played, the peak
// memory, and how much the resident memory grew per finished level (old level copies stay, as
// their roots); and what it earned: the balance table.
#pragma once

#include "devtools/AutoPlayer.h"

#include <cstdint>
#include <string>
#include <vector>

class AutoplayStats {
public:
    AutoplayStats();
    // Call once per finished level, right when it finishes.
    void levelFinished();
    // One line: levels, frames, game and wall seconds, times real time, ms per frame, memory.
    std::string summary(int64_t frames, float frameSeconds) const;

private:
    double startSeconds_;
    int levels_ = 0;
    int64_t firstLevelBytes_ = 0, lastLevelBytes_ = 0;
};

// One row per finished level (template, food carried against capacity, rating, reward, balance,
// the upgrade grades it was played with), then the level each upgrade was maxed out for.
std::string balanceTable(const std::vector<AutoPlayer::LevelRecord>& levels);
