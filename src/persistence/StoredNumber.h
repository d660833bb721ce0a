// Stored numbers are untrusted input: a hand-edited or damaged store can hold any value, of any
// type, under a key. Each key the game reads as a number has its range here; a read outside it
// is reported once (per key and store) and the nearest value inside is used. A value that cannot
// be read as a number at all is moved to "<key>.damaged" (never over an earlier one), so the
// game's next write does not destroy it.
#pragma once

#include "core/NameCode.h"

#include <climits>

struct StoredInt {
    const char* key;
    int min, max;
};
struct StoredFloat {
    const char* key;
    float min, max;
};

namespace Stored {
// The level number grows by one per level; it saturates rather than wrap.
inline constexpr StoredInt LevelNum{NameCode::LevelNum, 1, INT_MAX};
inline constexpr StoredInt TotalMoney{NameCode::TotalMoney, 0, INT_MAX};
// Upgrades: grades 1 .. 5 can be bought, 6 is maxed; five purchases of +10 / +0.1 at most.
inline constexpr StoredInt ScaleGrade{NameCode::ScaleGrade, 1, 6};
inline constexpr StoredInt AdsorbNumGrade{NameCode::AdsorbNumGrade, 1, 6};
inline constexpr StoredInt MulIncomeGrade{NameCode::MulIncomeGrade, 1, 6};
inline constexpr StoredInt InitAdsorbNum{NameCode::InitAdsorbNum, 0, 10000};
inline constexpr StoredFloat InitScale{NameCode::InitScale, 1, 2};
inline constexpr StoredFloat InitMulIncome{NameCode::InitMulIncome, 0, 10};
// Switches index two-sprite arrays.
inline constexpr StoredInt Sound{NameCode::PreSound, 0, 1};
inline constexpr StoredInt Vibrator{NameCode::PreVibrator, 0, 1};
} // namespace Stored

// `fallback` when the key is absent or unreadable; otherwise the stored value within range.
int readStored(const StoredInt& key, int fallback);
float readStored(const StoredFloat& key, float fallback);

// a + b and a * b, held at the int range instead of wrapping.
int saturatingAdd(int a, int b);
int saturatingMul(int a, int b);
// A float turned into an int, held at the int range (NaN gives 0).
int saturatingInt(float value);
