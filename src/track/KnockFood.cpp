/*
 * Starts the shedding for a hit and reports its cost by comparing the ball before and after: the
 * drop in curAdsorbedFoodNum is the count, and the new tail of fallGo supplies the distinct
 * colours.
 */
#include "track/KnockFood.h"

#include "audio/Feedback.h"
#include "ball/Food.h"
#include "ball/PlayerController.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kBurstColours = 4; // a burst shows the first few kinds knocked off

} // namespace

void KnockFood(BaseBehaviour& hazard, PlayerController& ctr, int subNum) {
    // Both readings must precede startRoutine, whose first step already changes them.
    int before = ctr.curAdsorbedFoodNum;
    size_t shedBefore = ctr.fallGo.size();
    hazard.startRoutine(ctr.FallFoodByObstacle(subNum)); // its first step sheds at once
    std::array<engine::Vec4, kBurstColours> colours;
    size_t count = 0;
    for (size_t i = shedBefore; i < ctr.fallGo.size() && count < colours.size(); ++i) {
        const Food* food = ctr.fallGo[i] ? ctr.fallGo[i]->get<Food>() : nullptr;
        if (!food) continue;
        engine::Vec4 colour = food->Colour();
        // Searches only the filled part; slots past count hold no colour yet.
        if (std::find(colours.begin(), colours.begin() + count, colour) == colours.begin() + count)
            colours[count++] = colour;
    }
    Feedback::Hit(ctr.icePlayer->transform().position(), before - ctr.curAdsorbedFoodNum,
                  std::span<const engine::Vec4>(colours.data(), count));
}
