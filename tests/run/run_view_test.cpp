// What the player sees while the ball rolls: steered hard to either edge of the track, the
// biggest ball with a full shell of food stays whole on every phone shape.
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Cameras.h"
#include "support/GameFixture.h"

using engine::Vec3;

namespace {

struct Shape {
    const char* what;
    int width, height;
};

class RunView : public GameFixture, public ::testing::WithParamInterface<Shape> {
protected:
    engine::Camera& camera() { return *world.scene().service<engine::Cameras>()->main(); }
    // The ball's outline (with its food) lies inside the screen.
    ::testing::AssertionResult ballOnScreen(float radius) {
        Vec3 centre = PlayerController::Instance()->icePlayer->transform().position();
        const engine::Transform& eye = camera().transform();
        for (Vec3 edge : {eye.right(), -eye.right(), eye.up(), -eye.up()}) {
            Vec3 s = camera().worldToScreen(centre + edge * radius);
            if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > float(world.screen().width) ||
                s.y > float(world.screen().height))
                return ::testing::AssertionFailure()
                       << "leaves the screen at " << s.x << "," << s.y;
        }
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_P(RunView, TheBallSteeredToEitherEdgeStaysWhole) {
    world.setScreenSize(GetParam().width, GetParam().height);
    PlayerPrefs::SetFloat(NameCode::InitScale, 2); // the largest the upgrades make it
    start({testLevel(80)});
    PlayerController& ball = *PlayerController::Instance();
    touchDown(gameView());
    frames(30); // the run camera has blended in
    float x = gameView().x;
    for (float step : {-150.0f, 150.0f}) {
        SCOPED_TRACE(step < 0 ? "left edge" : "right edge");
        for (int i = 0; i < 60; ++i) {
            x += step;
            touchMove({x, gameView().y});
            frames(1);
        }
        ASSERT_EQ(State::gameState, GameState::Playing);
        ASSERT_FLOAT_EQ(std::abs(ball.move_x), 2) << "not at the edge";
        float radius = 0.5f * ball.icePlayer->transform().lossyScale().x * 1.45f; // full shell
        EXPECT_TRUE(ballOnScreen(radius));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunView,
                         ::testing::Values(Shape{"portrait_9_16", 1080, 1920},
                                           Shape{"portrait_9_19_5", 1080, 2340},
                                           Shape{"portrait_9_21", 1080, 2520},
                                           Shape{"landscape_16_9", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.what); });
