/*
 * Exercises two independent pieces: the event centre, which keeps listeners by name and owner, and
 * the process manager, which keeps one current process and switches between registered ones.
 * Listener effects show up as labels in a vector, process effects as a journal of enter and leave
 * strings plus captured log lines. Event tests need no frame to run, while process tests must step
 * the world once before switching, because registration happens on that step. The static hooks on
 * BaseProcess outlive a single test, so the process fixture clears them.
 */
#include "core/BaseProcess.h"
#include "core/EventCenter.h"
#include "core/NameCode.h"
#include "core/ProcessManager.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reference points at a component inside world, so world has to be declared before it. Only
// the addresses of a and b matter: they tell listeners of different owners apart, and their values
// are never read.
struct EventScene : ::testing::Test {
    engine::World world;
    EventCenter& center = world.scene().create("events").add<EventCenter>();
    std::vector<std::string> heard;
    int a = 0, b = 0; // listening owners

    void listen(const std::string& event, const void* owner, std::string label) {
        // The label is captured by value because the callback runs later, in EventTrigger, when
        // the parameter is gone.
        center.AddEventListener(
            event, [this, label] { heard.push_back(label); }, owner);
    }
};

TEST_F(EventScene, ListenersRunInOrderAndRemovalTakesTheLastOccurrence) {
    listen(EventCode::Win, &a, "a1");
    listen(EventCode::Win, &b, "b");
    listen(EventCode::Win, &a, "a2");
    listen(EventCode::FoodNearPlayer, &a, "food");
    center.EventTrigger(EventCode::Win);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b", "a2"}));

    heard.clear();
    // Owner a holds two Win listeners. One call removes just the later one, "a2", and leaves "a1"
    // in its place ahead of "b".
    center.RemoveListener(EventCode::Win, &a);
    center.EventTrigger(EventCode::Win);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b"}));
}

TEST_F(EventScene, UnknownAndEmptiedNamesDoNothing) {
    center.EventTrigger("Never");
    center.RemoveListener("Never", &a);
    listen(EventCode::Win, &a, "a");
    center.RemoveListener(EventCode::Win, &a);
    // The second removal meets a name whose only listener is already gone, which must be as
    // harmless as the unknown name above.
    center.RemoveListener(EventCode::Win, &a);
    center.EventTrigger(EventCode::Win);
    center.EventTrigger("win"); // names compare exactly
    EXPECT_TRUE(heard.empty());
}

struct LogCapture {
    std::vector<std::string> lines;
    // Installing the sink is the initializer of this member, so lines must stay declared above it:
    // the sink writes there. The returned sink is kept and put back by the destructor, while lines
    // still exists.
    engine::Log::Sink previous =
        engine::Log::setSink([this](std::string_view l) { lines.emplace_back(l); });
    ~LogCapture() { engine::Log::setSink(std::move(previous)); }
};

// A process that records its calls. The journal is shared between phases so that the order across
// objects can be checked, whereas updates are kept per phase. The journal pointer must be set
// before the first enter or leave, which ProcessScene::phase does.
struct Phase : BaseProcess {
    std::vector<std::string>* journal = nullptr;
    std::vector<float> updates;
    void EnterProcess(const std::any& param) override {
        BaseProcess::EnterProcess(param);
        journal->push_back("enter " + object().name() +
                           (param.has_value() ? " " + std::any_cast<std::string>(param) : ""));
    }
    void LeaveProcess() override { journal->push_back("leave " + object().name()); }
    void OnUpdate(float deltaTime) override { updates.push_back(deltaTime); }
};

// A second key made by casting, so the tests need no further named enumerator.
constexpr auto Second = static_cast<EnumProcess>(1);

struct ProcessScene : ::testing::Test {
    engine::World world;
    LogCapture log;
    std::vector<std::string> journal;
    ProcessManager& manager = world.scene().create("processes").add<ProcessManager>();

    // Sets the id and the journal before any frame runs, since the world's first step registers
    // the process under its id.
    Phase& phase(const std::string& name, EnumProcess id) {
        Phase& p = world.scene().create(name).add<Phase>();
        p.SetProcessId(id);
        p.journal = &journal;
        return p;
    }
    // Tests assign lambdas that capture their own locals by reference, so a hook left in these
    // statics would dangle in the next test.
    void TearDown() override {
        BaseProcess::DoOnce = nullptr;
        BaseProcess::Follow = nullptr;
    }
};

TEST_F(ProcessScene, FirstRegistrationOfAKeyStays) {
    phase("Intro", EnumProcess::None);
    phase("Copy", EnumProcess::None);
    world.step(0.02f); // processes register before their first frame
    // Both phases use the key None. The later one is logged and dropped, so the switch below
    // enters "Intro" and not "Copy".
    EXPECT_EQ(log.lines, (std::vector<std::string>{"processMap have the same key:None"}));
    EXPECT_TRUE(manager.SetCurrentProcess(EnumProcess::None));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Intro"}));
}

TEST_F(ProcessScene, SwitchingLeavesEntersAndLogs) {
    phase("Intro", EnumProcess::None);
    phase("Play", Second);
    EXPECT_FALSE(manager.SetCurrentProcess(EnumProcess::None)); // nothing registered yet
    world.step(0.02f);
    EXPECT_TRUE(manager.SetCurrentProcess(EnumProcess::None, std::string("p")));
    EXPECT_FALSE(manager.SetCurrentProcess(EnumProcess::None)); // already current
    EXPECT_FALSE(manager.SetCurrentProcess(static_cast<EnumProcess>(7)));
    EXPECT_TRUE(manager.SetCurrentProcess(Second));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Intro p", "leave Intro", "enter Play"}));
    // Six calls give four lines: the two successful switches name the new process, and the two
    // unregistered keys are reported. Asking for the process that is already current returns false
    // without a line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "SetCurrentProcess is null:None",
                             "nextProcess\uff1aIntro (Phase)",
                             "SetCurrentProcess is null:7",
                             "nextProcess\uff1aPlay (Phase)",
                         }));
}

TEST_F(ProcessScene, CurrentProcessIsUpdatedTwicePerFrame) {
    Phase& intro = phase("Intro", EnumProcess::None);
    Phase& play = phase("Play", Second);
    world.step(0.02f);
    // The first step has already updated the phases, so those records are dropped to count a
    // single frame.
    intro.updates.clear();
    play.updates.clear();
    manager.SetCurrentProcess(Second);
    world.step(0.02f);
    // The recorded argument is 1 although the step is 0.02, so it is not the step in seconds. The
    // process that is not current still gets one update.
    EXPECT_EQ(play.updates, (std::vector<float>{1, 1}));
    EXPECT_EQ(intro.updates, (std::vector<float>{1}));
}

TEST_F(ProcessScene, EnteringShowsTheListByOnceFlagsAndPansTheCamera) {
    std::map<std::string, bool> flags = {{"Arrow", true}, {"Hint", false}};
    std::vector<std::string> asked;
    BaseProcess::DoOnce = [&](const std::string& key, std::function<void(bool)> listener) {
        asked.push_back(key);
        listener(flags[key]);
    };
    std::vector<engine::Vec3> pans;
    BaseProcess::Follow = [&](engine::Vec3 p) { pans.push_back(p); };

    Phase& intro = phase("Intro", EnumProcess::None);
    engine::Object& arrow = world.scene().create("Arrow");
    engine::Object& hint = world.scene().create("Hint");
    engine::Object& gone = world.scene().create("Gone");
    arrow.setActive(false);
    intro.showObjs = {&arrow, &gone, &hint};
    // The list still holds a pointer to the destroyed object. Entering has to pass over it, which
    // is why "Gone" is not among the asked keys.
    world.scene().destroyImmediate(gone);
    engine::Object& spot = world.scene().create("Spot");
    spot.transform().setPosition({1, 2, 3});
    intro.cameraFollowTarget = &spot;
    world.step(0.02f);

    manager.SetCurrentProcess(EnumProcess::None);
    EXPECT_EQ(asked, (std::vector<std::string>{"Arrow", "Hint"}));
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(pans, (std::vector<engine::Vec3>{{1, 2, 3}}));
}

} // namespace
