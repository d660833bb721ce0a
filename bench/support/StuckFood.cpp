/*
 * Places candies evenly around the ball on a golden-angle spiral and attaches them as carried
 * food, updating the player's count to match.
 */
#include "support/StuckFood.h"

#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "core/NameCode.h"
#include "platform/core/Scene.h"

#include <cmath>

void stickAround(engine::Scene& scene, PlayerController& ctr, int count) {
    engine::Template candy = foodTemplate(*findFoodKind("candy"));
    engine::Vec3 centre = ctr.icePlayer->transform().position();
    float radius = 0.5f * ctr.transform().localScale().x;
    for (int i = 0; i < count; ++i) {
        int layer = i % 3;
        float t = static_cast<float>(i) * 2.39996f; // golden angle
        // Half steps keep y off the poles: a count of 4 gives 0.75, 0.25, -0.25 and -0.75.
        float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        float r = std::sqrt(1 - y * y);
        engine::Vec3 dir(std::cos(t) * r, y, std::sin(t) * r);
        engine::Object& o = scene.instantiate(candy.build, "stuck");
        // Layers 0, 1 and 2 sit 0.2, 0.5 and 0.8 beyond the ball's surface.
        o.transform().setPosition(centre + dir * (radius + 0.2f + 0.3f * layer));
        o.setLayer(NameCode::LayerOuter1 + layer);
        o.setParent(ctr.outers[layer].get(), true);
        o.get<Food>()->isByAdsorb = true;
        ctr.curAdsorbedFoodNum += 1;
    }
}
