/*
 * Checks how coroutine routines on a component are started, resumed and ended. Tests start a
 * routine through its Behaviour, step the world by hand and compare what the routine recorded with
 * the frames that have passed. The scene's count of running routines shows whether a routine has
 * ended by returning, by deactivation or by destruction.
 */
#include "platform/app/World.h"
#include "platform/routine/Routines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> log;
    RoutineTask steps(std::string name, float wait) {
        log.push_back(name + ":1");
        co_await seconds(wait);
        log.push_back(name + ":2");
        co_await nextFrame();
        log.push_back(name + ":3");
    }
    // Has no end of its own, so a log that stops growing proves that something outside stopped it.
    RoutineTask forever() {
        for (;;) {
            log.push_back("tick");
            co_await nextFrame();
        }
    }
};

struct RoutineTest : ::testing::Test {
    // Must stay the first member: obj and runner are initialised from it in declaration order.
    World world;
    Object& obj = world.scene().create("runner");
    Runner& runner = obj.add<Runner>();
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.1f);
    }
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartThenWaitsGameSeconds) {
    runner.startRoutine(runner.steps("a", 0.25f));
    EXPECT_EQ(runner.log, std::vector<std::string>{"a:1"});
    frames(2); // 0.2 s
    EXPECT_EQ(runner.log.size(), 1u);
    frames(1); // 0.3 s >= 0.25
    EXPECT_EQ(runner.log.back(), "a:2");
    // The second wait is nextFrame, so one more step reaches the end of the body, after which the
    // routine no longer counts as running.
    frames(1);
    EXPECT_EQ(runner.log.back(), "a:3");
    EXPECT_EQ(world.scene().routines().running(), 0u);
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsOneFrameAndStartsAreIndependent) {
    runner.startRoutine(runner.steps("a", 0));
    runner.startRoutine(runner.steps("b", 0.15f));
    EXPECT_EQ(runner.log, (std::vector<std::string>{"a:1", "b:1"}));
    frames(1);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
    // In this step a leaves its nextFrame wait and b passes 0.15 s at 0.2 s; a was started first
    // and logs first.
    frames(1);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"a:1", "b:1", "a:2", "a:3", "b:2"}));
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    world.scene().time().scale = 0.5f;
    runner.startRoutine(runner.steps("a", 0.1f));
    frames(1); // 0.05 game seconds
    EXPECT_EQ(runner.log.size(), 1u);
    frames(1);
    EXPECT_EQ(runner.log.back(), "a:2");
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
    runner.startRoutine(runner.forever());
    frames(2);
    size_t ticks = runner.log.size();
    // Stops the routine at once: the count is 0 before another frame runs.
    obj.setActive(false);
    EXPECT_EQ(world.scene().routines().running(), 0u);
    frames(2);
    obj.setActive(true); // not resumed: a stopped routine is gone
    frames(1);
    EXPECT_EQ(runner.log.size(), ticks);

    runner.startRoutine(runner.forever());
    // Unlike deactivation, the count is checked here after a frame has run.
    world.scene().destroy(obj);
    frames(1);
    EXPECT_EQ(world.scene().routines().running(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    struct SelfStop : Behaviour {
        int after = 0;
        RoutineTask run() {
            co_await nextFrame();
            object().setActive(false);
            ++after; // the step in progress finishes; nothing resumes it again
            co_await nextFrame();
            ++after;
        }
    };
    auto& s = world.scene().create("s").add<SelfStop>();
    s.startRoutine(s.run());
    frames(3);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(world.scene().routines().running(), 0u);
}

TEST_F(RoutineTest, WaitsForACondition) {
    bool flag = false;
    struct Waiter : Behaviour {
        // Has no initial value, so it must be set before the routine starts and can test its
        // condition.
        bool* flag;
        bool done = false;
        RoutineTask run() {
            co_await until([this] { return *flag; });
            done = true;
        }
    };
    auto& w = obj.add<Waiter>();
    w.flag = &flag;
    w.startRoutine(w.run());
    frames(3);
    EXPECT_FALSE(w.done);
    flag = true;
    frames(1);
    EXPECT_TRUE(w.done);
}
