// The throw: the rating's rules, the path and its markers, the release in play and the
// developer keys.
#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Button.h"
#include "run/GameManager.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

#include <cmath>

using engine::Vec3;

TEST(ThrowRules, RatingWindowsInDoublePrecision) {
    // The floats nearest 0.1, 0.2 and 0.3 lie just above the decimals, so they fall outside.
    struct Case {
        float aim;
        bool hit;
        const char* grade;
    } cases[] = {{0.0f, true, "PEFECT!"},   {0.0999f, true, "PEFECT!"},  {0.1f, true, "AMAZING!"},
                 {-0.1f, true, "AMAZING!"}, {0.1999f, true, "AMAZING!"}, {0.2f, true, "NICE!"},
                 {-0.2f, true, "NICE!"},    {0.2999f, true, "NICE!"},    {0.3f, false, nullptr},
                 {-0.3f, false, nullptr},   {2.2f, false, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameManager::IsHit(c.aim), c.hit) << c.aim;
        if (c.hit) {
            EXPECT_STREQ(GameManager::Grade(c.aim), c.grade) << c.aim;
        }
    }
}

TEST(ThrowRules, RewardInSinglePrecisionTruncated) {
    struct Case {
        int food;
        float mul;
        int reward;
    } cases[] = {{0, 1, 100}, {7, 1.5f, 121}, {3, 1.1f, 106}, {10, 0, 100}, {157, 1.3f, 508}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::Reward(c.food, c.mul), c.reward) << c.food << " x " << c.mul;
}

namespace {

class ThrowFinale : public GameFixture {
protected:
    void SetUp() override { start(); }
    GameManager& game() { return *GameManager::Instance(); }
    LevelMessage& level() { return *LevelMessage::Instance(); }
    PlayerController& ball() { return *PlayerController::Instance(); }

    // Runs the level to the end of the track with the finger held down.
    void reachThrow() {
        touchDown(gameView());
        ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    }
    void release() {
        touchUp(gameView());
        frames(1);
    }
    void key(engine::Key k) {
        world.input().push({engine::InputEvent::Kind::KeyDown, 0, k});
        world.input().push({engine::InputEvent::Kind::KeyUp, 0, k});
        frames(1);
    }
    Vec3 cone() { return level().iceCreamT->transform().position(); }
};

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0, 1e-4) << what << ": " << a.x << "," << a.y << "," << a.z
                                              << " vs " << b.x << "," << b.y << "," << b.z;
}

} // namespace

TEST_F(ThrowFinale, PathEndsAtTheAimAndLiftsOnlyWhileAiming) {
    // Ball at (1, 0.5, 10), cone at (0, 3, 20), aim 0 (no throw yet): start (1, 2.5, 10); end
    // (0, 3.5, 20) while aiming, (0, 3, 20) in flight; control halfway, 6 above the middle.
    ball().transform().setPosition({1, 0.5f, 10});
    level().iceCreamT->transform().setPosition({0, 3, 20});
    ASSERT_EQ(game().aimValue(), 0);
    struct Case {
        GameState state;
        Vec3 first, eighth, last; // t = 1/15, 8/15, 1
    } cases[] = {
        // Control (0.5, 9, 15); first = (196 S + 28 C + E) / 225, eighth = (49 S + 112 C + 64 E)
        // / 225.
        {GameState::Throw,
         {0.933333f, 3.313333f, 10.666667f},
         {0.466667f, 6.02f, 15.333333f},
         {0, 3.5f, 20}},
        // Control (0.5, 8.75, 15).
        {GameState::Throwing,
         {0.933333f, 3.28f, 10.666667f},
         {0.466667f, 5.753333f, 15.333333f},
         {0, 3, 20}},
    };
    for (const auto& c : cases) {
        State::gameState = c.state;
        auto path = game().PathLine();
        ASSERT_EQ(path.size(), 15u);
        expectNear(path[0], c.first, "first point");
        expectNear(path[7], c.eighth, "eighth point");
        EXPECT_EQ(path.back(), c.last); // exactly the end point
    }
}

// One frame of the swing, worked by hand: it turns once past 2 or -2; a frame that would carry
// it past 2.2 or -2.2 reflects there (once or as often as the frame holds) and swings on.
TEST(ThrowRules, SwingTurnsAndReflectsAtTheLimits) {
    struct Case {
        float aim;
        bool decreasing;
        float dt;
        float after;
        bool decreasingAfter;
    } cases[] = {
        {0, false, 1.0f / 60, 0.0666667f, false},
        {1.9f, false, 0.05f, 2.1f, false}, // past 2: turns on the next frame
        {2.1f, false, 0.01f, 2.06f, true}, // the turn
        {-2.1f, true, 0.01f, -2.06f, false},
        {2.0f, false, 0.07f, 2.12f, true}, // 2.28 reflects at 2.2
        {2.0f, false, 0.1f, 2.0f, true},   // 2.4 reflects
        {-2.0f, true, 0.1f, -2.0f, false},
        {0, false, 1.0f / 3, 1.333333f, false},
        {1.5f, false, 1.0f / 3, 1.566667f, true}, // 2.833 reflects
        {2.15f, true, 1.0f / 3, 0.816667f, true},
        {0, false, 2.0f, -0.8f, false}, // up to 2.2, down to -2.2, up 1.4
    };
    for (const auto& c : cases) {
        bool decreasing = c.decreasing;
        EXPECT_NEAR(GameManager::Swing(c.aim, decreasing, c.dt), c.after, 1e-5f)
            << c.aim << " dt " << c.dt;
        EXPECT_EQ(decreasing, c.decreasingAfter) << c.aim << " dt " << c.dt;
    }
}

// Phones and browser tabs have slow frames: the aim stays in range and keeps swinging.
TEST_F(ThrowFinale, AimKeepsSwingingOnSlowFrames) {
    reachThrow();
    for (float dt : {1.0f / 60, 0.05f, 0.07f, 0.1f, 1.0f / 3}) {
        float low = 0, high = 0, previous = game().aimValue();
        int crossings = 0;
        for (float t = 0; t < 6; t += dt) {
            world.step(dt);
            float aim = game().aimValue();
            ASSERT_GE(aim, -2.2f) << dt;
            ASSERT_LE(aim, 2.2f) << dt;
            low = std::min(low, aim);
            high = std::max(high, aim);
            crossings += (previous < 0) != (aim < 0);
            previous = aim;
        }
        ASSERT_EQ(State::gameState, GameState::Throw);
        EXPECT_LT(low, -1.5f) << dt;
        EXPECT_GT(high, 1.5f) << dt;
        EXPECT_GE(crossings, 4) << dt; // a swing there and back takes 2.2 s
    }
}

TEST_F(ThrowFinale, MarkersTakeThePointsInPairs) {
    reachThrow();
    std::vector<engine::Ref<engine::Object>> all = game().gos;
    ASSERT_EQ(all.size(), 30u);
    engine::Object* spare = &world.scene().create("spare");
    struct Case {
        const char* what;
        std::vector<engine::Ref<engine::Object>> list;
        std::vector<std::pair<size_t, size_t>> placed; // list index -> path point it takes
        std::vector<size_t> unmoved;                   // list indices left where they were
    } cases[] = {
        {"all thirty", all, {{1, 0}, {3, 1}, {29, 14}}, {0, 2, 28}},
        // The empty entry uses up the first point.
        {"a missing entry", {{}, spare, all[1], all[2], all[3]}, {{2, 1}, {4, 2}}, {1, 3}},
        {"a short list places what it has",
         {all[0], all[1], all[2], all[3], all[4]},
         {{1, 0}, {3, 1}},
         {0, 2, 4}},
    };
    for (auto& c : cases) {
        for (auto& o : c.list)
            if (o) o->transform().setLocalPosition(Vec3(0));
        std::vector<Vec3> before;
        for (size_t index : c.unmoved)
            before.push_back(c.list[index]->transform().position());
        game().gos = c.list;
        game().startRoutine(game().LinePoint());
        auto path = game().PathLine();
        for (auto [index, point] : c.placed)
            expectNear(c.list[index]->transform().position(), path[point], c.what);
        for (size_t i = 0; i < c.unmoved.size(); ++i)
            expectNear(c.list[c.unmoved[i]]->transform().position(), before[i], c.what);
    }
    game().gos = all;
}

namespace {

struct ReleaseCase {
    const char* what;
    bool sick;
    float waitBeyond; // let the aim swing past this before releasing; 0: release at once
    const char* text;
    const char* reaction;
    float speed;
};

class ThrowRelease : public ThrowFinale, public ::testing::WithParamInterface<ReleaseCase> {
protected:
    void SetUp() override {
        PlayerPrefs::SetFloat(NameCode::InitMulIncome, 1.5f);
        start();
    }
};

} // namespace

TEST_P(ThrowRelease, RatesRewardsAndTriggersTheGirl) {
    const ReleaseCase& c = GetParam();
    reachThrow();
    ball().isSickCream = c.sick;
    if (c.waitBeyond > 0) {
        ASSERT_TRUE(runUntil([&] { return game().aimValue() > c.waitBeyond; }));
    }
    ball().curAdsorbedFoodNum = 7;
    release();
    EXPECT_EQ(State::gameState, GameState::Throwing);
    EXPECT_EQ(game().vCamera_1->follow.get(), &ball().object());
    for (auto& marker : game().gos)
        EXPECT_EQ(marker->transform().localPosition(), Vec3(0));
    size_t buzzes = vibrator.requests.size();
    frames(60);                                      // the 1 s flight lands on this frame
    EXPECT_EQ(UIManager::Instance()->getMoney, 121); // 1.5 x (2 x 7) + 100, hit or miss
    EXPECT_EQ(level().textPro->text, c.text);
    EXPECT_TRUE(level().textPro->object().activeSelf());
    EXPECT_TRUE(level().girlAnim->isInState(c.reaction));
    EXPECT_FLOAT_EQ(level().girlAnim->speed, c.speed);
    EXPECT_EQ(State::gameState, GameState::Completed);
    EXPECT_EQ(vibrator.requests.size() > buzzes, std::string(c.reaction) == "Crying");
    // The label's back is turned to the camera, so its readable side faces it.
    Vec3 toCamera =
        game().vCamera_1->transform().position() - level().textPro->transform().position();
    EXPECT_LT(glm::dot(level().textPro->transform().forward(), toCamera), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowRelease,
    ::testing::Values(ReleaseCase{"centre", false, 0, "PEFECT!", "Happy", 1},
                      ReleaseCase{"centre_sick", true, 0, "PEFECT!", "Sick", 1.8f},
                      ReleaseCase{"wide", false, 0.5f, "REGRETTABLE!", "Crying", 1.2f}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ThrowFinale, ReleaseDuringPlayingDoesNothing) {
    touchDown(gameView());
    frames(5);
    release();
    frames(2);
    EXPECT_EQ(State::gameState, GameState::Playing);
}

// A player's build has none of the keys; with the tools in, Q and R do nothing before a run has
// started (a throw forced from Ready would show the last level's reward again).
TEST_F(ThrowFinale, DeveloperKeysOnlyWithTheToolsAndOnlyInARun) {
    PlayerPrefs::SetInt(NameCode::TotalMoney, 250);
    for (bool tools : {false, true}) {
        game().devKeys = tools;
        for (engine::Key k : {engine::Key::M, engine::Key::Q, engine::Key::R})
            key(k);
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), tools ? 1250 : 250) << tools;
        EXPECT_EQ(State::gameState, GameState::Ready) << tools;
    }
}

// A tap on the settings gear while aiming is the gear's: the aim swings on, and the next tap
// in the game view throws.
TEST_F(ThrowFinale, APressOnTheSettingsGearNeverThrows) {
    touchDown(gameView());
    frames(2);
    release(); // while rolling: nothing
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    engine::Object* gear = world.scene().find(NameCode::UISettingBtn);
    ASSERT_TRUE(gear);
    Vec3 at = gear->transform().position(); // screen pixels under the canvas
    for (int tap = 0; tap < 2; ++tap) {
        touchDown({at.x, at.y});
        frames(3);
        touchUp({at.x, at.y});
        frames(3);
        EXPECT_EQ(State::gameState, GameState::Throw) << "tap " << tap;
    }
    touchDown(gameView());
    frames(1);
    release();
    EXPECT_EQ(State::gameState, GameState::Throwing);
}

// The victory screen's dim lies over the settings gear: a tap there reaches the dim, not it.
TEST_F(ThrowFinale, TheVictoryDimCoversTheSettingsGear) {
    engine::Object* gear = world.scene().find(NameCode::UISettingBtn);
    ASSERT_TRUE(gear);
    int clicks = 0;
    gear->get<engine::Button>()->onClick.add([&clicks] { ++clicks; });
    Vec3 at = gear->transform().position();
    for (bool victory : {false, true}) {
        UIManager::Instance()->victoryShow->object().setActive(victory);
        frames(1);
        int before = clicks;
        touchDown({at.x, at.y});
        frames(2);
        touchUp({at.x, at.y});
        frames(2);
        EXPECT_EQ(clicks - before, victory ? 0 : 1) << (victory ? "under the dim" : "in play");
    }
}

TEST_F(ThrowFinale, DeveloperKeys) {
    game().devKeys = true;
    touchDown(gameView());
    frames(2);
    float speed = game().splineCtr->speed;
    key(engine::Key::W);
    EXPECT_FLOAT_EQ(game().splineCtr->speed, speed + 3);
    key(engine::Key::S);
    key(engine::Key::S);
    EXPECT_FLOAT_EQ(game().splineCtr->speed, speed - 3);
    key(engine::Key::X);
    EXPECT_FLOAT_EQ(game().splineCtr->speed, 0);
    game().splineCtr->speed = speed;

    PlayerPrefs::SetInt(NameCode::TotalMoney, 250);
    key(engine::Key::M);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), 1250);
    EXPECT_EQ(game().totalMoney, 1250);

    // R ends steering, but the end of the track still hands over to the throw.
    key(engine::Key::R);
    EXPECT_EQ(State::gameState, GameState::Completed);
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));

    // Q throws at once and only cheers the girl.
    key(engine::Key::Q);
    EXPECT_EQ(State::gameState, GameState::Throwing);
    frames(60);
    EXPECT_TRUE(level().girlAnim->isInState("Happy"));
    EXPECT_FALSE(level().textPro->object().activeSelf());
}
