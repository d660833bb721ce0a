// The throw: the rating's rules, the path and its markers, the release in play and the
// developer keys.
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/spline/SplineFollower.h"
#include "run/GameManager.h"
#include "run/LevelMessage.h"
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
    reachThrow();
    frames(5);
    Vec3 p = ball().transform().position();
    auto path = game().PathLine();
    float aim = game().aimValue();
    EXPECT_EQ(path.back(), Vec3(aim, cone().y + 0.5f, cone().z)); // exactly the end point
    Vec3 start(p.x, p.y + 2, p.z), end(aim, cone().y + 0.5f, cone().z);
    Vec3 control((p.x + aim) / 2, (p.y + 2 + end.y) / 2 + 6, (p.z + cone().z) / 2);
    expectNear(path[0], Bezier::Bezier2(start, control, end, 1.0f / 15), "first point");
    expectNear(path[7], Bezier::Bezier2(start, control, end, 8.0f / 15), "eighth point");

    State::gameState = GameState::Throwing;
    EXPECT_EQ(game().PathLine().back(), Vec3(aim, cone().y, cone().z));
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

TEST_F(ThrowFinale, DeveloperKeys) {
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
