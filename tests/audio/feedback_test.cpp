#include "audio/AudioManager.h"
#include "audio/Feedback.h"
#include "audio/GameSounds.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/TrackPrefabs.h"
#include "core/FuncManager.h"
#include "support/GameFixture.h"

#include <algorithm>

using engine::Object;
using engine::Vec3;

namespace {

class FeedbackTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        ctr = PlayerController::Instance();
        feedback = Feedback::Instance();
        frames(30);
    }
    engine::AudioSource* source(const char* clip) {
        for (auto& s : feedback->sounds)
            if (s && s->clip()->name == clip) return s.get();
        return nullptr;
    }
    bool playing(const char* clip) {
        engine::AudioSource* s = source(clip);
        return s && s->isPlaying();
    }
    // An element that, once it has had its first frame, is moved onto the ball.
    Object& onBall(const engine::Prefab& prefab) {
        Object& o = world.scene().instantiate(prefab, "element");
        o.transform().setPosition(ctr->transform().position() + Vec3(50, 0, 0));
        frames(1);
        o.transform().setPosition(ctr->transform().position());
        return o;
    }
    const engine::TextLabel* activePop() const {
        for (const auto& p : feedback->pops)
            if (p && p->object().activeInHierarchy()) return p.get();
        return nullptr;
    }
    PlayerController* ctr = nullptr;
    Feedback* feedback = nullptr;
};

} // namespace

TEST_F(FeedbackTest, EverySoundHasASourceTheSoundSwitchMutes) {
    ASSERT_TRUE(feedback);
    auto* audio = FuncManager::GetManager<AudioManager>();
    ASSERT_TRUE(audio);
    for (const char* clip :
         {GameSounds::Pickup, GameSounds::GateUp, GameSounds::GateDown, GameSounds::Hit,
          GameSounds::Throw, GameSounds::Cheer, GameSounds::Miss, GameSounds::Coin,
          GameSounds::Click, GameSounds::Upgrade}) {
        SCOPED_TRACE(clip);
        engine::AudioSource* s = source(clip);
        ASSERT_TRUE(s);
        const auto& governed = audio->sources();
        EXPECT_TRUE(std::any_of(governed.begin(), governed.end(),
                                [&](const auto& g) { return g.get() == s; }));
    }
    audio->setSoundSwitch(0);
    EXPECT_EQ(source(GameSounds::Coin)->volume(), 0);
}

TEST_F(FeedbackTest, PassingAGatePlaysItsChimePopsItsNumberAndBursts) {
    struct Case {
        const char* door;
        const char* clip;
        const char* pop;
    } cases[] = {{"AddCapacityDoor", GameSounds::GateUp, "+20"},
                 {"SubCapacityDoor", GameSounds::GateDown, "-20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        LevelItem item;
        item.type = LevelItem::Type::Gate;
        item.kind = c.door;
        item.value = 20;
        onBall(gateTemplate(item, 6));
        frames(2);
        EXPECT_TRUE(playing(c.clip));
        const engine::TextLabel* pop = activePop();
        ASSERT_TRUE(pop);
        EXPECT_EQ(pop->text, c.pop);
        EXPECT_GT(feedback->gateBurst->particleCount(), 0);
        frames(60); // the pop has risen and gone
        EXPECT_FALSE(activePop());
    }
}

TEST_F(FeedbackTest, AHitBurstsAndShakesTheCameraThenLeavesItsFramingAsItWas) {
    engine::VirtualCamera& camera = *feedback->shakeCamera;
    Vec3 framing = camera.aim.trackedObjectOffset;
    LevelItem item;
    item.type = LevelItem::Type::Thorn;
    item.kind = "BigThorn";
    onBall(thornTemplate(item));
    frames(2);
    EXPECT_TRUE(playing(GameSounds::Hit));
    EXPECT_GT(feedback->hitBurst->particleCount(), 0);
    EXPECT_NE(camera.aim.trackedObjectOffset, framing) << "no shake";
    frames(40);
    EXPECT_EQ(camera.aim.trackedObjectOffset, framing);
}

TEST_F(FeedbackTest, APickupPlaysItsBlipAndPulsesTheBarIcon) {
    Object& food = world.scene().instantiate(foodTemplate(*findFoodKind("candy")).build, "food");
    food.transform().setPosition(ctr->icePlayer->transform().position() + Vec3(0.62f, 0, 0));
    frames(2);
    EXPECT_TRUE(playing(GameSounds::Pickup));
    ASSERT_TRUE(feedback->pickupPulse);
    EXPECT_GT(feedback->pickupPulse->transform().localScale().x, 1.0f);
    frames(30);
    EXPECT_FLOAT_EQ(feedback->pickupPulse->transform().localScale().x, 1.0f);
}

TEST(FeedbackAlone, HooksWithoutAnInstanceDoNothing) {
    ASSERT_FALSE(Feedback::Instance());
    Feedback::Pickup();
    Feedback::Gate(Vec3(0), "+1", true);
    Feedback::Hit(Vec3(0));
    Feedback::Throw();
    Feedback::Rated(true);
    Feedback::Coin();
    Feedback::Click();
    Feedback::Upgrade();
}
