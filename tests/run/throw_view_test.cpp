// The throw as the player sees it on every shipped level: from the end of the track to the
// landing, the ball (with its food) and the girl stay whole on screen in every frame, for the
// starting ball and the biggest an upgraded ball grows to, and no decoration comes between the
// camera and either of them.
#include "ball/PlayerController.h"
#include "content/LevelFile.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Cameras.h"
#include "platform/render/MeshRenderer.h"
#include "run/GameManager.h"
#include "support/DrawnBounds.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"

#include <algorithm>
#include <fmt/format.h>

using engine::Vec3;

namespace {

// Level 14's ball reaches scale 4.2 with upgrades bought along the way; a little more here.
constexpr float kBiggestBall = 4.5f;

struct ViewCase {
    std::string file;
    float scale;
    int width, height;
};

class ThrowView : public GameFixture, public ::testing::WithParamInterface<ViewCase> {
protected:
    engine::Camera& camera() { return *world.scene().service<engine::Cameras>()->main(); }
    PlayerController& ball() { return *PlayerController::Instance(); }

    std::vector<Sphere> girl() {
        engine::Object& her = LevelMessage::Instance()->girlAnim->object();
        Vec3 at = her.transform().position();
        Vec3 head = her.find("Body/Head")->transform().position();
        return {{at + Vec3(0, 0.5f, 0), 0.5f},
                {head, 0.42f},
                {LevelMessage::Instance()->iceCreamT->transform().position(), 0.36f}};
    }

    ::testing::AssertionResult onScreen(const Sphere& s, const char* what) {
        const engine::Transform& eye = camera().transform();
        for (Vec3 edge : {eye.right(), -eye.right(), eye.up(), -eye.up()}) {
            Vec3 p = camera().worldToScreen(s.centre + edge * s.radius);
            if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > float(world.screen().width) ||
                p.y > float(world.screen().height))
                return ::testing::AssertionFailure()
                       << what << " leaves the screen at " << p.x << "," << p.y;
        }
        return ::testing::AssertionSuccess();
    }

    // Every drawn decoration's bounding sphere, in the world.
    std::vector<Sphere> decor() {
        std::vector<Sphere> found;
        engine::Object* decor = world.scene().find("Decor"); // the level in play's
        if (!decor) return found;
        for (auto* r : decor->getAllInChildren<engine::MeshRenderer>(false))
            found.push_back(drawnBounds(*r));
        return found;
    }

    // The first decoration that covers any of `to` as the eye sees it: it reaches into the
    // cone of sight from the eye to that sphere.
    static const Sphere* between(Vec3 eye, const Sphere& to, const std::vector<Sphere>& things) {
        Vec3 sight = to.centre - eye;
        for (const Sphere& s : things) {
            float t =
                std::clamp(glm::dot(s.centre - eye, sight) / glm::dot(sight, sight), 0.0f, 1.0f);
            float gap = glm::distance(eye + sight * t, s.centre) - s.radius - to.radius * t;
            if (gap < 0) return &s;
        }
        return nullptr;
    }

    void checkFrame(const char* phase) {
        std::vector<Sphere> props = decor(); // gumballs drift
        SCOPED_TRACE(phase);
        Sphere ballShape{ball().icePlayer->transform().position(), ball().ShellRadius()};
        ASSERT_TRUE(onScreen(ballShape, "the ball"));
        for (const Sphere& part : girl())
            ASSERT_TRUE(onScreen(part, "the girl"));
        Vec3 eye = camera().transform().position();
        std::vector<Sphere> seen = girl();
        seen.push_back(ballShape);
        for (const Sphere& s : seen)
            if (const Sphere* in = between(eye, s, props))
                FAIL() << "decor at " << in->centre.x << "," << in->centre.y << "," << in->centre.z
                       << " stands in front of " << s.centre.y;
    }
};

std::vector<ViewCase> cases() {
    std::vector<ViewCase> all;
    for (const std::string& file : shippedLevelFiles())
        for (float scale : {1.0f, kBiggestBall})
            for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2520}})
                all.push_back({file, scale, w, h});
    return all;
}

} // namespace

TEST_P(ThrowView, BallAndGirlStayWholeAndInSightFromTheEndOfTheTrackToTheLanding) {
    const ViewCase& c = GetParam();
    std::vector<std::string> errors;
    auto level = loadLevel(shippedLevelFolder() + "/" + c.file, errors);
    ASSERT_TRUE(level);
    world.setScreenSize(c.width, c.height);
    start({*level});
    touchDown(gameView());
    frames(2);
    // Straight to the last stretch of the road: the throw is what is looked at here.
    auto* follower = ball().object().getInParent<engine::SplineFollower>();
    follower->setDistance(std::max(0.0f, follower->path->spline().length() - 3));
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }, 600));
    ball().transform().setLocalScale(Vec3(c.scale));
    ball().curAdsorbedFoodNum = 100; // a full shell of food widens it
    ASSERT_FALSE(decor().empty()) << "no decor found";

    // The run camera swings over to the aim view, then the aim swings out to its widest.
    GameManager& game = *GameManager::Instance();
    for (int i = 0; i < 40 || game.aimValue() < 2.0f; ++i) {
        frames();
        checkFrame("aiming");
        ASSERT_LT(i, 400);
        if (HasFatalFailure()) return;
    }
    touchUp(gameView()); // the widest miss flies furthest out
    for (int i = 0; State::gameState != GameState::Completed; ++i) {
        frames();
        checkFrame("in flight");
        ASSERT_LT(i, 200);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ThrowView, ::testing::ValuesIn(cases()), [](const auto& info) {
    const ViewCase& c = info.param;
    std::string name = c.file.substr(0, c.file.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return fmt::format("{}_{}_{}x{}", name, c.scale > 1 ? "biggest" : "starting", c.width,
                       c.height);
});
