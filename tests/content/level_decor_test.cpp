// The decorations of a level copy, as the game builds them.
#include "hints/RandomMove.h"
#include "support/GameFixture.h"

#include <cmath>
#include <vector>

namespace {

class LevelDecor : public GameFixture {
protected:
    std::vector<engine::Object*> gumballs() {
        std::vector<engine::Object*> found;
        world.scene().visitAll(false, [&](const engine::Object& o) {
            if (RandomMove* mover = o.get<RandomMove>()) found.push_back(&mover->object());
            return true;
        });
        return found;
    }
};

} // namespace

// A straight road along z: the gumballs float off it on both sides, drift in to their spots and
// stay there, never crossing the road on the way.
TEST_F(LevelDecor, GumballsDriftInToTheirSpotsBesideTheRoad) {
    LevelData level = testLevel(100);
    start({level});
    std::vector<engine::Object*> balls = gumballs();
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_LT(balls[0]->transform().position().x * balls[1]->transform().position().x, 0);
    for (int second = 0; second < 10; ++second) {
        for (engine::Object* ball : balls)
            EXPECT_GT(std::abs(ball->transform().position().x), level.trackWidth / 2)
                << "after " << second << " s";
        frames(60);
    }
    for (engine::Object* ball : balls)
        EXPECT_NEAR(glm::length(ball->transform().localPosition()), 0, 1e-4f);
}
