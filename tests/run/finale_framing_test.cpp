// What the player sees of the throw: the aim, the arc of markers and the ball while aiming; the
// girl's face, the scoop and the rating label through her reaction; on every screen shape.
#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Cameras.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "run/GameManager.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

struct Aspect {
    const char* what;
    int width, height;
};
const Aspect kAspects[] = {{"portrait 9:16", 1080, 1920},
                           {"portrait 9:19.5", 1080, 2340},
                           {"portrait 9:21", 1080, 2520},
                           {"desktop window 16:9", 1280, 720},
                           {"square window", 900, 900}};

class FinaleView : public GameFixture {
protected:
    void begin(float ballScale, bool bentEnd = false) {
        PlayerPrefs::SetFloat(NameCode::InitScale, ballScale);
        LevelData level = testLevel();
        if (bentEnd) level.trackPoints[1].x = 8; // on the centre line, heading in from the side
        start({level});
        touchDown(gameView());
        ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    }
    GameManager& game() { return *GameManager::Instance(); }
    LevelMessage& level() { return *LevelMessage::Instance(); }
    PlayerController& ball() { return *PlayerController::Instance(); }
    engine::Camera& camera() { return *world.scene().service<engine::Cameras>()->main(); }
    float ballRadius() {
        float r = 0.5f * ball().icePlayer->transform().lossyScale().x;
        return ball().curAdsorbedFoodNum > 0 ? r * 1.45f : r;
    }
    // Pixels (origin bottom left) and depth in front of the camera.
    Vec3 screen(Vec3 world) { return camera().worldToScreen(world); }
    // A sphere's outline on screen lies inside the view.
    ::testing::AssertionResult sphereOnScreen(Vec3 centre, float radius, const char* what) {
        const engine::Transform& eye = camera().transform();
        for (Vec3 edge : {eye.right(), -eye.right(), eye.up(), -eye.up()}) {
            Vec3 s = screen(centre + edge * radius);
            if (!inside(s))
                return ::testing::AssertionFailure()
                       << what << " leaves the screen at " << s.x << "," << s.y;
        }
        return ::testing::AssertionSuccess();
    }
    bool inside(Vec3 s) {
        const engine::Screen& view = world.screen();
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= float(view.width) &&
               s.y <= float(view.height);
    }
    void releaseAt(float aimAbove) {
        ASSERT_TRUE(runUntil([&] { return game().aimValue() > aimAbove; }));
        touchUp(gameView());
        ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Completed; }, 200));
    }
};

} // namespace

struct AimCase {
    const char* what;
    float scale;
    bool bentEnd;
};

class Aiming : public FinaleView, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aiming, TheBallTheArcAndTheConeAreOnScreenAndTheArcReadsAsAnArc) {
    begin(GetParam().scale, GetParam().bentEnd);
    frames(90); // the aim framing has settled
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.what);
        world.setScreenSize(a.width, a.height);
        frames(60);
        for (float aim : {-1.9f, 0.0f, 1.9f}) { // across the swing, as it rises
            SCOPED_TRACE(aim);
            ASSERT_TRUE(runUntil([&] { return game().aimValue() < aim - 0.05f; }, 200));
            ASSERT_TRUE(runUntil([&] { return game().aimValue() >= aim; }, 200));
            EXPECT_TRUE(
                sphereOnScreen(ball().icePlayer->transform().position(), ballRadius(), "the ball"));
            EXPECT_TRUE(inside(screen(level().iceCreamT->transform().position())));
            std::vector<Vec3> path = game().PathLine();
            for (size_t i = 0; i < path.size(); ++i)
                EXPECT_TRUE(inside(screen(path[i]))) << "marker " << i;
            // Seen with some perspective, its middle bows well off the line from end to end.
            glm::vec2 first(screen(path.front())), last(screen(path.back()));
            glm::vec2 middle(screen(path[path.size() / 2]));
            glm::vec2 chord = glm::normalize(last - first);
            glm::vec2 off = middle - first;
            float bow = std::abs(off.x * chord.y - off.y * chord.x);
            EXPECT_GT(bow, 0.03f * float(a.height)) << "the arc looks straight";
        }
    }
}

// The zone over the cone is what is graded: the bar spans the hit window, its middle the best
// grade's, centred where the aim's arc ends at the middle of the swing, and it holds that
// width while it breathes.
TEST_F(FinaleView, TheTargetZoneSpansTheGradedWindows) {
    begin(1.0f);
    Vec3 end = GameManager::ArcPath(ball().transform().position(),
                                    level().iceCreamT->transform().position(), 0, true)
                   .back();
    struct Zone {
        const char* name;
        double window;
    } zones[] = {{"HitZone", GameManager::kHitWindow},
                 {"PerfectZone", GameManager::kPerfectWindow}};
    for (int frame = 0; frame < 30; frame += 7) {
        frames(7);
        for (const Zone& z : zones) {
            SCOPED_TRACE(z.name);
            engine::Object* zone = level().iceCreamT->find(std::string("AimTarget/") + z.name);
            ASSERT_TRUE(zone);
            EXPECT_TRUE(zone->get<engine::MeshRenderer>()->enabled());
            const engine::Transform& t = zone->transform();
            EXPECT_NEAR(t.position().x, end.x, 1e-4f);
            EXPECT_NEAR(t.position().y, end.y, 1e-4f);
            EXPECT_NEAR(t.position().z, end.z, 0.3f); // on the cone's rim
            // A unit box: its width is the scale across the throw.
            EXPECT_NEAR(std::abs(t.lossyScale().x) / 2, z.window, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Throws, Aiming,
                         ::testing::Values(AimCase{"small", 1.0f, false},
                                           AimCase{"big", 2.2f, false},
                                           AimCase{"bent_track_end", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.what); });

struct Reaction {
    const char* what;
    float scale;
    float releaseAbove; // the aim value the release waits for
    int food;           // carried at the release
};

class Reacting : public FinaleView, public ::testing::WithParamInterface<Reaction> {};

// Through the reaction, on a hit (the scoop sits on her cone) and on a miss (it hangs beside
// her): her face is on screen with no part of the ball in front of it, and every rating label,
// measured in the game's font, fits whole on screen.
TEST_P(Reacting, HerFaceShowsAndEveryRatingLabelFitsWhole) {
    engine::Font font;
    std::string error;
    if (!font.load(SCOOPTOSS_FONT, SCOOPTOSS_FONT_BOLD, error)) GTEST_SKIP() << error;
    const Reaction& r = GetParam();
    begin(r.scale);
    ball().curAdsorbedFoodNum = r.food;
    releaseAt(r.releaseAbove);
    ASSERT_EQ(State::gameState, GameState::Completed);
    level().girlAnim->speed = 0.02f; // holds the reaction while the screen changes shape
    engine::Object& girl = level().girlAnim->object();
    engine::Object& head = *girl.find("Body/Head");
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.what);
        world.setScreenSize(a.width, a.height);
        frames(60); // the framing has settled
        Vec3 eye = camera().transform().position();
        Vec3 face = head.transform().position() + head.transform().forward() * 0.38f;
        EXPECT_TRUE(inside(screen(face))) << "her face is off screen";
        // The nearest point of each line of sight to the ball's centre stays outside the ball.
        Vec3 centre = ball().icePlayer->transform().position();
        struct Seen {
            const char* what;
            Vec3 at;
        } seen[] = {{"her face", face},
                    {"her chest", girl.find("Body/Chest")->transform().position()},
                    {"her dress", girl.find("Body/Dress")->transform().position()}};
        for (const Seen& part : seen) {
            Vec3 sight = part.at - eye;
            float t =
                std::clamp(glm::dot(centre - eye, sight) / glm::dot(sight, sight), 0.0f, 1.0f);
            EXPECT_GT(glm::distance(eye + sight * t, centre), ballRadius())
                << "the ball hides " << part.what;
        }
        EXPECT_TRUE(sphereOnScreen(centre, ballRadius(), "the ball"));

        engine::TextLabel& label = *level().textPro;
        for (const char* text : {"PEFECT!", "AMAZING!", "NICE!", "REGRETTABLE!"}) {
            SCOPED_TRACE(text);
            label.text = text;
            frames(2);
            float scale = label.transform().lossyScale().x;
            float k = label.size * scale / engine::Font::kBasePixels;
            float half = font.lineWidth(text, engine::Font::kBasePixels, true) * k / 2;
            float halfHeight = font.lineHeight(true) * k / 2;
            const engine::Transform& view = camera().transform();
            Vec3 at = label.transform().position();
            for (Vec3 corner : {at - view.right() * half + view.up() * halfHeight,
                                at + view.right() * half + view.up() * halfHeight,
                                at - view.right() * half - view.up() * halfHeight,
                                at + view.right() * half - view.up() * halfHeight})
                EXPECT_TRUE(inside(screen(corner)))
                    << "clipped at " << screen(corner).x << "," << screen(corner).y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Throws, Reacting,
                         ::testing::Values(Reaction{"hit_small", 1.0f, -0.05f, 40},
                                           Reaction{"hit_big", 2.2f, -0.05f, 200},
                                           Reaction{"miss_small", 1.0f, 1.5f, 40},
                                           Reaction{"miss_big", 2.2f, 1.5f, 200},
                                           Reaction{"near_miss_big", 2.2f, 0.32f, 200}),
                         [](const auto& info) { return std::string(info.param.what); });
