/*
 * Drives an `Animator` through a small state graph and checks the order of its callbacks, not only
 * the state it ends in. `girl` builds the graph and hangs a `Recorder` on each state; the
 * recorders append to one shared log, which the tests compare whole. `AnimatorTest` steps the
 * animator by hand in eighths of a second, while the last test runs it inside a `World` to fix its
 * place in the frame. In both, the first advance enters Idle, so a trigger set before it is taken
 * from there.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/Animators.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes "enter Happy" / "exit Happy" with the state the animator reports at that moment.
class Recorder : public StateBehaviour {
public:
    Recorder(std::vector<std::string>& log, std::string label)
        : log_(log), label_(std::move(label)) {}
    void onStateEnter(Animator& a) override {
        // The part before the @ is the state this recorder was attached to, the part after it what
        // the animator reports. "exit Sick@Sick" therefore shows that exit runs while the old
        // state is still current.
        log_.push_back("enter " + label_ + "@" + a.currentStateName());
    }
    void onStateExit(Animator& a) override {
        log_.push_back("exit " + label_ + "@" + a.currentStateName());
    }

private:
    // Held by reference, so the log must outlive the controller and keep its address.
    std::vector<std::string>& log_;
    std::string label_;
};

// The girl: idles on a loop, reacts to Happy / Sick from any state and to Crying from idle only;
// each reaction plays once and returns to idle. Idle raises the first child by its progress.
std::shared_ptr<AnimatorController> girl(std::vector<std::string>& log) {
    auto c = std::make_shared<AnimatorController>();
    c->addState(
        {.name = "Idle", .lengthSeconds = 2, .loop = true, .pose = [](Object& root, float t) {
             // Expects the animated object to have a child; every object given this controller
             // gets an "Arm" for that reason.
             root.children()[0]->transform().setLocalPosition({0, t, 0});
         }});
    for (const char* name : {"Happy", "Sick", "Crying"}) {
        c->addState({.name = name, .lengthSeconds = 1});
        c->addTrigger(name);
        // The exit time is a fraction of the state's length, so 1.0 means one full play. No
        // trigger is involved.
        c->addTransition({.from = name, .to = "Idle", .exitTime = 1.0f});
    }
    // Leaving out `.from` makes the transition available in every state.
    c->addTransition({.to = "Happy", .trigger = "Happy"});
    c->addTransition({.to = "Sick", .trigger = "Sick"});
    c->addTransition({.from = "Idle", .to = "Crying", .trigger = "Crying"});
    for (const char* name : {"Idle", "Happy", "Sick", "Crying"})
        c->addBehaviour(name, std::make_shared<Recorder>(log, name));
    return c;
}

} // namespace

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Object& root = scene.create("Girl");
        // Created before the first advance, since the Idle pose reaches for the first child.
        scene.create("Arm", &root);
        animator = &root.add<Animator>();
        animator->setController(girl(log));
    }
    // An eighth of a second is exact in binary, so eight steps add up to exactly 1 s and the tests
    // can name the step on which a state ends.
    void advance(int steps, float seconds = 0.125f) {
        for (int i = 0; i < steps; ++i)
            animator->advance(seconds);
    }
    // Swaps in an empty vector but keeps the same object, so the references held by the recorders
    // stay valid.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    // Declared before the scene and thus destroyed after it, because the recorders refer to it.
    std::vector<std::string> log;
    Scene scene;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerLeadsToItsStateExitThenEnter) {
    advance(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"enter Idle@Idle"}));
    animator->setTrigger("Happy");
    advance(1);
    EXPECT_EQ(animator->currentStateName(), "Happy");
    // Taking the transition clears the trigger; left set, it would fire the any-state transition
    // again.
    EXPECT_FALSE(animator->isTriggerSet("Happy")); // consumed
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"exit Idle@Idle", "enter Happy@Happy"}));
}

TEST_F(AnimatorTest, ExitTimeScalesWithSpeed) {
    struct Case {
        float speed;
        int stepsInState; // 1/8 s steps until the 1 s reaction is over
    };
    // Steps times 0.125 s times speed is 1 s in each case: 8 at speed 1, 4 at speed 2 and 16 at
    // speed 0.5.
    for (Case c : {Case{1, 8}, Case{2, 4}, Case{0.5f, 16}}) {
        SCOPED_TRACE(c.speed);
        animator->setTrigger("Sick");
        // The step that enters Sick adds no time to it, so the full count of steps still lies
        // ahead.
        advance(1);
        ASSERT_EQ(animator->currentStateName(), "Sick");
        animator->speed = c.speed;
        // One step short of the end the state must still hold; together with the next step this
        // pins the exit to an exact step.
        advance(c.stepsInState - 1);
        EXPECT_EQ(animator->currentStateName(), "Sick");
        takeLog();
        advance(1);
        EXPECT_EQ(animator->currentStateName(), "Idle");
        EXPECT_EQ(takeLog(), (std::vector<std::string>{"exit Sick@Sick", "enter Idle@Idle"}));
        animator->speed = 1;
    }
}

TEST_F(AnimatorTest, AnyStateTriggerInterruptsAReaction) {
    animator->setTrigger("Sick");
    // Enters Sick and plays an eighth of it, so the interruption comes long before its exit time.
    advance(2);
    takeLog();
    animator->setTrigger("Happy");
    advance(1);
    EXPECT_EQ(animator->currentStateName(), "Happy");
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"exit Sick@Sick", "enter Happy@Happy"}));
}

TEST_F(AnimatorTest, UnusedTriggerWaitsForAStateThatTakesIt) {
    animator->setTrigger("Happy");
    advance(1);
    animator->setTrigger("Crying"); // Happy has no way to Crying: it stays set
    // Seven steps bring Happy to 0.875 of its length, just before it ends.
    advance(7);
    EXPECT_EQ(animator->currentStateName(), "Happy");
    EXPECT_TRUE(animator->isTriggerSet("Crying"));
    takeLog();
    advance(1); // back in Idle, which takes it at once, in the same advance
    EXPECT_EQ(animator->currentStateName(), "Crying");
    // Two transitions in one advance, and each completes its exit and enter before the next
    // begins.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"exit Happy@Happy", "enter Idle@Idle",
                                                   "exit Idle@Idle", "enter Crying@Crying"}));
}

TEST_F(AnimatorTest, PoseRunsOnTheWrappedTimeOfALoop) {
    Transform& arm = animator->object().children()[0]->transform();
    struct Step {
        float seconds;
        float y; // Idle is 2 s long
    };
    // A step of zero seconds enters Idle without moving its clock, so the sums below start from 0.
    advance(1, 0); // enters Idle
    // The clock reaches 0.5, 1.5 and 2.5 s. Divided by the length of 2 s that is 0.25, 0.75 and
    // 1.25, and the last wraps to 0.25.
    for (Step s : {Step{0.5f, 0.25f}, Step{1.0f, 0.75f}, Step{1.0f, 0.25f}}) {
        animator->advance(s.seconds);
        EXPECT_NEAR(arm.localPosition().y, s.y, 1e-5);
    }
}

TEST_F(AnimatorTest, UnknownTriggerIsReportedAndIgnored) {
    std::string reported;
    // The line is copied into a string, as the view need not stay valid after the call.
    Log::Sink previous = Log::setSink([&](std::string_view line) { reported = line; });
    animator->setTrigger("Dance");
    // Put back before `reported` goes out of scope, because the sink holds a reference to it.
    Log::setSink(previous);
    EXPECT_NE(reported.find("Dance"), std::string::npos);
    advance(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// In the frame loop: a trigger set by a per-frame update is taken in the same frame's animator
// phase, after the tweens and before the after-all-per-frame callbacks.
TEST(AnimatorPhase, TriggerSetInAnUpdateIsTakenTheSameFrame) {
    struct Thrower : Behaviour {
        Animator* target = nullptr;
        // Points at the log the recorders use, so that late updates and state changes appear in
        // one sequence.
        std::vector<std::string>* log = nullptr;
        void onUpdate() override {
            // The first step only enters Idle; waiting for the second keeps that entry apart from
            // the trigger's effect.
            if (scene().time().frame == 2) target->setTrigger("Happy");
        }
        void onLateUpdate() override { log->push_back("late " + target->currentStateName()); }
    };
    std::vector<std::string> log;
    World world;
    Object& root = world.scene().create("Girl");
    world.scene().create("Arm", &root);
    auto& animator = root.add<Animator>();
    animator.setController(girl(log));
    auto& thrower = root.add<Thrower>();
    thrower.target = &animator;
    thrower.log = &log;
    EXPECT_EQ(world.animators().size(), 1u);
    world.step(0.1f);
    world.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle@Idle", "late Idle", "exit Idle@Idle",
                                             "enter Happy@Happy", "late Happy"}));
    // Deactivating the object takes its animator off the world's list, so the list holds active
    // animators only.
    root.setActive(false);
    EXPECT_EQ(world.animators().size(), 0u);
}
