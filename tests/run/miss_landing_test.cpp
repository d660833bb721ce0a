// A missed throw reads as a miss: the ball and every food item that falls off it come to rest
// clear of the girl (no part of them inside her), beside her cone rather than on it, and she
// keeps holding the cone up through her crying.
#include "ball/PlayerController.h"
#include "content/LevelFile.h"
#include "core/LevelMessage.h"
#include "core/State.h"
#include "platform/physics/Body.h"
#include "platform/render/MeshRenderer.h"
#include "run/GameManager.h"
#include "support/DrawnBounds.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"

#include <algorithm>

using engine::Vec3;

namespace {

struct MissCase {
    const char* file;
    float releaseAbove; // the aim the release waits for
    float scale;        // of the ball at the end of the track
};

class MissLanding : public GameFixture, public ::testing::WithParamInterface<MissCase> {
protected:
    // Her body and the cone, as the bounds of what is drawn of them.
    std::vector<Sphere> girl() {
        engine::Object& her = LevelMessage::Instance()->girlAnim->object();
        std::vector<Sphere> parts;
        for (const char* part : {"Body", "IceCream"})
            for (auto* r : her.find(part)->getAllInChildren<engine::MeshRenderer>())
                parts.push_back(drawnBounds(*r));
        return parts;
    }
};

} // namespace

TEST_P(MissLanding, BallAndFoodComeToRestClearOfHerAndTheConeStaysInHerHands) {
    const MissCase& c = GetParam();
    std::vector<std::string> errors;
    auto level = loadLevel(shippedLevelFolder() + "/" + c.file, errors);
    ASSERT_TRUE(level);
    start({*level});
    touchDown(gameView()); // held down the middle of the road: food sticks on the way
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }, 6000));
    PlayerController& ball = *PlayerController::Instance();
    ASSERT_GT(ball.curAdsorbedFoodNum, 0) << "nothing carried";
    ball.transform().setLocalScale(Vec3(c.scale));
    GameManager& game = *GameManager::Instance();
    ASSERT_TRUE(runUntil([&] { return game.aimValue() < c.releaseAbove - 0.1f; }, 300));
    ASSERT_TRUE(runUntil([&] { return game.aimValue() >= c.releaseAbove; }, 300));
    touchUp(gameView());
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Completed; }, 200));
    ASSERT_FALSE(GameManager::IsHit(game.aimValue()));

    engine::Object& her = LevelMessage::Instance()->girlAnim->object();
    engine::Object& cone = *her.find("IceCream");
    for (int frame = 0; frame < 150; ++frame) { // through her crying
        frames();
        Vec3 tip = cone.transform().position() + Vec3(0, -0.45f, 0); // its point, in her hands
        float nearest = 1e9f;
        for (const char* hand : {"Body/ArmL/Hand", "Body/ArmR/Hand"})
            nearest = std::min(nearest, glm::distance(her.find(hand)->transform().position(), tip));
        ASSERT_LT(nearest, 0.6f) << "the cone floats free of her hands at frame " << frame;
    }
    frames(120); // the rest has settled

    std::vector<Sphere> things;
    things.push_back(
        {ball.icePlayer->transform().position(), ball.ShellRadius() / 1.45f, "the ball"});
    engine::Object& fallen = *LevelMessage::Instance()->foodFallPos;
    int food = 0;
    for (engine::Object* item : fallen.children()) {
        auto* body = item->get<engine::Body>();
        auto* drawn = item->get<engine::MeshRenderer>();
        if (!body || !body->simulated() || !drawn || !item->activeInHierarchy()) continue;
        things.push_back(drawnBounds(*drawn));
        ++food;
    }
    ASSERT_GT(food, 0) << "no food fell";
    for (const Sphere& part : girl())
        for (const Sphere& thing : things)
            EXPECT_GT(glm::distance(part.centre, thing.centre), part.radius + thing.radius)
                << thing.name << " at " << thing.centre.x << "," << thing.centre.y << ","
                << thing.centre.z << " is inside her " << part.name;
}

INSTANTIATE_TEST_SUITE_P(Levels, MissLanding,
                         ::testing::Values(MissCase{"first-scoop.json", 0.35f, 1},
                                           MissCase{"cream-dip.json", 1.5f, 1},
                                           MissCase{"meadow.json", -0.42f, 2.5f}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
