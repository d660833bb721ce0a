/*
 * Covers three ways of finding or timing things in the object tree: manager lookup by class
 * through FuncManager, component search by object name through SearchUtils, and delayed calls
 * through BaseBehaviour. The lookup tests build a small hierarchy with inactive parts and compare
 * the pointers returned. The delay tests step a fresh world in fixed slices and compare the game
 * time at which each call or log line arrived. Steps and delays are binary fractions, so those
 * times can be compared exactly.
 */
#include "core/BaseBehaviour.h"
#include "core/FuncManager.h"
#include "core/NameCode.h"
#include "core/SearchUtils.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The stubs are empty because the lookup goes by class alone; each needs only to be a type of its
// own.
struct SoundStub : BaseFuncManager {};
struct DataStub : BaseFuncManager {};
struct PoolStub : BaseFuncManager {};
struct Marker : BaseBehaviour {};

// Managers: the root and an active child carry one each, an inactive child and its child the
// others; the FuncManager is added last, as the scene's creation order would have it.
struct ManagersScene : ::testing::Test {
    engine::World world;
    engine::Object& root = world.scene().create("FuncManager");
    engine::Object& sleeping = world.scene().create("Sleeping", &root);
    SoundStub& sound = root.add<SoundStub>();
    // Uses sleeping and so must be declared after it: members are initialized in declaration
    // order.
    DataStub& data = world.scene().create("Data", &sleeping).add<DataStub>();

    // Runs after the members are built and before a test adds its FuncManager, so the list is
    // collected while this branch is already inactive.
    void SetUp() override { sleeping.setActive(false); }
};

TEST_F(ManagersScene, ManagersOnInactiveObjectsAreFoundByClass) {
    root.add<FuncManager>();
    EXPECT_EQ(FuncManager::GetManager<SoundStub>(), &sound);
    EXPECT_EQ(FuncManager::GetManager<DataStub>(), &data);
    EXPECT_EQ(FuncManager::GetManager<PoolStub>(), nullptr);
}

TEST_F(ManagersScene, ListIsTakenAtCreationAndTheLastFuncManagerServes) {
    root.add<FuncManager>();
    root.add<PoolStub>();
    EXPECT_EQ(FuncManager::GetManager<PoolStub>(), nullptr); // added after creation

    // The newer FuncManager sits on a separate tree holding only a SoundStub. From then on the
    // static lookup answers from that tree alone, so DataStub is no longer found although it still
    // exists under root.
    engine::Object& other = world.scene().create("Other");
    SoundStub& otherSound = world.scene().create("Sound", &other).add<SoundStub>();
    other.add<FuncManager>();
    EXPECT_EQ(FuncManager::GetManager<SoundStub>(), &otherSound);
    EXPECT_EQ(FuncManager::GetManager<DataStub>(), nullptr);
}

// The root's own component comes before the one on its child "Second", even though both are of the
// same class.
TEST_F(ManagersScene, TwoManagersOfOneClassKeepTheFirstInHierarchyOrder) {
    world.scene().create("Second", &root).add<SoundStub>();
    root.add<FuncManager>();
    EXPECT_EQ(FuncManager::GetManager<SoundStub>(), &sound);
}

TEST(FuncManager, ResetLevelWritesLeveNoOnly) {
    // Declared before the world, which is handed a bare pointer to it, so the store is destroyed
    // last.
    auto store = engine::Prefs::inMemory();
    store->setInt(NameCode::LevelNum, 7);
    store->setInt(NameCode::PreleveNo, 9);
    engine::World world;
    world.scene().setService(store.get());
    world.scene().create("f").add<FuncManager>().ResetLevel();
    EXPECT_EQ(store->getInt("leveNo"), 1);
    EXPECT_EQ(store->getInt("LevelNum"), 7);
}

// root(Target) > a "Target", an inactive "Target", "target", "Target " and an inactive "Box"
// holding an active "Target": only the root and the first child are found.
struct SearchScene : ::testing::Test {
    engine::World world;
    engine::Object& root = world.scene().create("Target");
    std::vector<Marker*> markers;

    // Markers are kept in creation order, and the tests rely on the indices: 0 is the active
    // "Target", 1 the inactive one, 2 "target", 3 the name with a trailing space, 4 the one inside
    // "Box". The root's marker is not in this list.
    Marker& mark(const std::string& name, engine::Object* parent, bool active = true) {
        engine::Object& o = world.scene().create(name, parent);
        o.setActive(active);
        markers.push_back(&o.add<Marker>());
        return *markers.back();
    }
    void SetUp() override {
        root.add<Marker>();
        mark("Target", &root);
        mark("Target", &root, false);
        mark("target", &root);
        mark("Target ", &root);
        engine::Object& box = world.scene().create("Box", &root);
        mark("Target", &box);
        // Switched off after its child was made. The child's own flag stays on, so it is inactive
        // only through its parent.
        box.setActive(false);
    }
    // Walks the result at once, so the filter sees the names as they are at the time of the call.
    std::vector<Marker*> where(const std::string& name) {
        std::vector<Marker*> out;
        for (Marker* m : SearchUtils::LWhere<Marker>(root.transform(), name))
            out.push_back(m);
        return out;
    }
};

TEST_F(SearchScene, ActiveObjectsWithTheExactNameOnly) {
    Marker* self = root.get<Marker>();
    EXPECT_EQ(where("Target"), (std::vector<Marker*>{self, markers[0]}));
    EXPECT_EQ(SearchUtils::LFirstOrDefault<Marker>(root.transform(), "Target"), self);
    EXPECT_EQ(where("target"), (std::vector<Marker*>{markers[2]}));
    // A prefix of a name is not enough for a match.
    EXPECT_TRUE(where("Targ").empty());
    EXPECT_EQ(SearchUtils::LFirstOrDefault<Marker>(root.transform(), "Box"), nullptr);
    EXPECT_FALSE(SearchUtils::LAny<Marker>(root.transform(), "Box"));
}

TEST_F(SearchScene, AnInactiveMatchIsNoMatch) {
    engine::Object& shelf = world.scene().create("Shelf");
    engine::Object& cup = world.scene().create("Cup", &shelf);
    cup.add<Marker>();
    EXPECT_TRUE(SearchUtils::LAny<Marker>(shelf.transform(), "Cup"));
    cup.setActive(false);
    EXPECT_FALSE(SearchUtils::LAny<Marker>(shelf.transform(), "Cup"));
    EXPECT_EQ(SearchUtils::LFirstOrDefault<Marker>(shelf.transform(), "Cup"), nullptr);
}

TEST_F(SearchScene, WhereFiltersTheCallTimeListByNamesWhenWalked) {
    // The component list is fixed here, but names are compared only in the loop below. The three
    // changes in between show which half each belongs to.
    auto matches = SearchUtils::LWhere<Marker>(root.transform(), "Target");
    markers[2]->object().setName("Target");               // collected at call time: now passes
    mark("Target", &root);                                // created after the call: not in the list
    world.scene().destroyImmediate(markers[0]->object()); // gone: skipped
    std::vector<Marker*> walked;
    for (Marker* m : matches)
        walked.push_back(m);
    // The order is that of the list taken at the call: the root first, then the renamed marker.
    EXPECT_EQ(walked, (std::vector<Marker*>{root.get<Marker>(), markers[2]}));
}

// Records the game time of every call.
struct Timed : BaseBehaviour {
    std::vector<double> calls;
    void record() { calls.push_back(scene().time().total); }
};

// Adds up the step in a float, which is exact for 0.25: 3 seconds make 12 frames, and an endless
// delay of 0.5 fits six calls into them.
void runFor(engine::World& world, float seconds, float step) {
    for (float t = 0; t < seconds; t += step)
        world.step(step);
}

TEST(TarryForDelay, CallsAtTheEndOfEveryLoop) {
    struct Case {
        float delay;
        int loops;
        float step;
        std::vector<double> expected;
    };
    // A call lands on the first frame at or after its loop's end. With delay 0.375 the loops end
    // at 0.375, 0.75 and 1.125, seen on the frames at 0.5, 0.75 and 1.25. With 0.125 all three
    // ends have passed by 0.5, but one call per frame spreads them over 0.25, 0.5 and 0.75.
    const Case cases[] = {
        {0.5f, 3, 0.25f, {0.5, 1.0, 1.5}},
        {0.5f, -1, 0.25f, {0.5, 1.0, 1.5, 2.0, 2.5, 3.0}}, // endless
        {0.5f, 0, 0.25f, {0.5}},                           // a tween plays at least once
        {0.0f, -1, 0.25f, {0.25}},                         // endless loop of no time: once
        {0.375f, 3, 0.25f, {0.5, 0.75, 1.25}},             // overshoot does not add up
        {0.125f, 3, 0.25f, {0.25, 0.5, 0.75}},             // at most one loop end per frame
    };
    for (const Case& c : cases) {
        // A new world for each case starts the game time at zero again.
        engine::World world;
        Timed& timed = world.scene().create("t").add<Timed>();
        timed.TarryForDelay(c.delay, c.loops, [&timed] { timed.record(); });
        runFor(world, 3.0f, c.step);
        EXPECT_EQ(timed.calls, c.expected) << "delay " << c.delay << " loops " << c.loops;
    }
}

TEST(TarryForDelay, StopsWithItsObject) {
    engine::World world;
    Timed& timed = world.scene().create("t").add<Timed>();
    timed.TarryForDelay(0.5f, -1, [&timed] { timed.record(); });
    runFor(world, 1.0f, 0.25f);
    // Switching the object off ends the delay for good: switching it on again right away does not
    // resume the endless loop, so nothing follows the call at 1.0.
    timed.object().setActive(false);
    timed.object().setActive(true);
    runFor(world, 2.0f, 0.25f);
    EXPECT_EQ(timed.calls, (std::vector<double>{0.5, 1.0}));
}

// Stores each line with the game time it was written at. The sink reads both lines and world, so
// these are declared before previous, whose initializer installs it. It must be destroyed before
// the world it refers to, hence its place after the world in the test.
struct LogCapture {
    std::vector<std::pair<double, std::string>> lines;
    engine::World& world;
    engine::Log::Sink previous;
    explicit LogCapture(engine::World& w)
        : world(w), previous(engine::Log::setSink([this](std::string_view l) {
              lines.emplace_back(world.scene().time().total, std::string(l));
          })) {}
    ~LogCapture() { engine::Log::setSink(std::move(previous)); }
};

// Unlike the callback form, the loops do not space the output: three loops write three lines, all
// at 0.5. Zero loops and the endless value -1 each write one line.
TEST(TarryForDelay, LogFormWritesEveryLoopOnceTheDelayIsOver) {
    struct Case {
        int loops;
        size_t lines;
    };
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-1, 1}}) {
        engine::World world;
        LogCapture log(world);
        Timed& timed = world.scene().create("t").add<Timed>();
        timed.TarryForDelay(0.5f, c.loops);
        runFor(world, 3.0f, 0.25f);
        ASSERT_EQ(log.lines.size(), c.lines) << "loops " << c.loops;
        for (auto& [at, line] : log.lines) {
            EXPECT_EQ(at, 0.5);
            EXPECT_EQ(line, "yeah");
        }
    }
}

TEST(DelayToInvoke, CallsOnceAfterTheDelay) {
    engine::World world;
    Timed& timed = world.scene().create("t").add<Timed>();
    Timed& host = world.scene().create("host").add<Timed>();
    // The routine is run by host and not by the object its callback touches. Nothing is called
    // while starting it; the delay is reached on the third frame of 0.25.
    host.startRoutine(BaseBehaviour::DelayToInvoke([&timed] { timed.record(); }, 0.75f));
    EXPECT_TRUE(timed.calls.empty());
    runFor(world, 2.0f, 0.25f);
    EXPECT_EQ(timed.calls, (std::vector<double>{0.75}));
}

} // namespace
