/*
 * Steps a World or builds a bare Scene, then compares what the engine did with exact expected
 * results. The behaviours defined here append text to one shared log as their callbacks run; a
 * test sets up objects, steps a frame, and takes the log, which also empties it for the next
 * comparison. Expected lists therefore hold only what happened since the last take, and their
 * order matters as much as their content. The later tests check returned values instead:
 * transforms, class names, component lookups, listeners and random ranges.
 */
#include "platform/app/World.h"
#include "platform/core/Listeners.h"
#include "platform/physics/Volume.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> calls;

// Logs its own name with each phase, so one list shows both which behaviour ran and when in
// relation to the others.
struct Probe : Behaviour {
    explicit Probe(std::string n) : name(std::move(n)) {}
    std::string name;
    void onCreate() override { calls.push_back(name + ".create"); }
    void onEnable() override { calls.push_back(name + ".enable"); }
    void onStart() override { calls.push_back(name + ".start"); }
    void onUpdate() override { calls.push_back(name + ".update"); }
    void onLateUpdate() override { calls.push_back(name + ".late"); }
    void onDisable() override { calls.push_back(name + ".disable"); }
    void onDestroy() override { calls.push_back(name + ".destroy"); }
};

// Notes its start and the triggers it meets; one may make a new toucher on its first enter.
struct Toucher : Behaviour {
    explicit Toucher(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> onFirstEnter;
    void onStart() override { calls.push_back(name + ".start"); }
    void onTriggerEnter(Volume& other) override {
        calls.push_back(name + "+" + other.object().name());
        // The function is moved out before it is called, so an enter that arrives while it runs,
        // or later, finds the member empty and does not spawn again.
        if (auto spawn = std::exchange(onFirstEnter, nullptr)) spawn();
    }
    void onTriggerExit(Volume& other) override {
        calls.push_back(name + "-" + other.object().name());
    }
};

struct Early : Probe {
    using Probe::Probe;
    // Lower values run first: this one goes ahead of a plain Probe even when it was created after
    // it.
    int executionOrder() const override { return -10; }
};

class Lifecycle : public ::testing::Test {
protected:
    // The log is global while the fixture is new for each test, so leftovers from the previous
    // test would otherwise show up in the first comparison.
    void SetUp() override { calls.clear(); }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    World world;
    // Must stay below world: members are initialised in declaration order, and this reference is
    // obtained from it.
    Scene& scene = world.scene();
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(Lifecycle, InstantiateRunsCreationAndEnableAtOnceInHierarchyOrder) {
    Object& root = scene.instantiate(
        [](Object& o) {
            o.add<Probe>("root");
            Object& child = o.scene().create("child", &o);
            child.add<Probe>("child");
            Object& off = o.scene().create("off", &o);
            off.setActive(false);
            off.add<Probe>("off");
        },
        "copy");
    EXPECT_EQ(root.name(), "copy");
    // Each object gets both its create and its enable before its child gets either. "off" logs
    // nothing, because it was already inactive when its Probe was added.
    EXPECT_EQ(take(), (Calls{"root.create", "root.enable", "child.create", "child.enable"}));

    world.step(0.016f);
    // A phase runs through all the behaviours before the next phase begins, so both starts come
    // before the first update.
    EXPECT_EQ(take(), (Calls{"root.start", "child.start", "root.update", "child.update",
                             "root.late", "child.late"}));

    // Created on an inactive object: creation waits for the first activation.
    root.find("off")->setActive(true);
    // No step has run since the activation, so a start line here would mean that onStart no longer
    // waits for a frame.
    EXPECT_EQ(take(), (Calls{"off.create", "off.enable"}));
}

TEST_F(Lifecycle, DeactivationRunsDisableAtOnceAndActivationEnablesAgain) {
    Object& a = scene.create("a");
    a.add<Probe>("a");
    Object& b = scene.create("b", &a);
    b.add<Probe>("b");
    world.step(0.016f);
    take();

    a.setActive(false);
    EXPECT_EQ(take(), (Calls{"a.disable", "b.disable"}));
    EXPECT_FALSE(b.activeInHierarchy());
    // The child keeps its own flag and is inactive only through its parent. That is why activating
    // the parent alone is enough to bring it back below.
    EXPECT_TRUE(b.activeSelf());
    world.step(0.016f);
    EXPECT_TRUE(take().empty());

    a.setActive(true);
    // Creation happens once: coming back gives only an enable.
    EXPECT_EQ(take(), (Calls{"a.enable", "b.enable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Ref<Object> victim;
        bool seenAliveAfterDestroy = false;
        void onUpdate() override {
            // The handle turns null once the victim is gone, so this check keeps a later frame
            // from dereferencing it.
            if (!victim) return;
            scene().destroy(*victim);
            // Read straight after the destroy call, still inside the update, to show that the
            // handle stays valid for the rest of the frame.
            seenAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    Object& victim = scene.create("victim");
    victim.add<Probe>("v");
    Ref<Object> handle = &victim;
    Ref<Component> probe = victim.get<Probe>();
    auto& killer = scene.create("killer").add<Killer>();
    killer.victim = handle;
    take();
    world.step(0.016f);
    EXPECT_TRUE(killer.seenAliveAfterDestroy);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    // The victim was created before the killer, so its update had already run when destroy was
    // called. The late line is the telling one: the doomed object still finishes the frame, and
    // only then gets its disable and destroy.
    EXPECT_EQ(take(), (Calls{"v.start", "v.update", "v.late", "v.disable", "v.destroy"}));
}

TEST_F(Lifecycle, DestroyImmediateAndComponentDestroy) {
    Object& o = scene.create("o");
    auto& p = o.add<Probe>("p");
    auto& q = o.add<Probe>("q");
    take();
    scene.destroy(p);
    world.step(0.016f);
    // p was added first and would be the answer if it were still there; getting q shows that the
    // step removed it. The object itself stays active.
    EXPECT_EQ(o.get<Probe>(), &q);
    EXPECT_TRUE(o.activeInHierarchy());
    take();

    Ref<Object> handle = &o;
    scene.destroyImmediate(o);
    EXPECT_FALSE(handle);
    // No step is needed here. Only q is logged, since p went in the earlier frame, and disable
    // still comes before destroy.
    EXPECT_EQ(take(), (Calls{"q.disable", "q.destroy"}));
}

TEST_F(Lifecycle, BehaviourCreatedDuringStartWaitsForTheNextFrame) {
    struct Spawner : Behaviour {
        void onStart() override { scene().create("late").add<Probe>("late"); }
    };
    scene.create("spawner").add<Spawner>();
    world.step(0.016f);
    // Creation and enable run inside the spawner's onStart, but the new behaviour gets no start,
    // update or late update in the frame that made it.
    EXPECT_EQ(take(), (Calls{"late.create", "late.enable"}));
    world.step(0.016f);
    EXPECT_EQ(take(), (Calls{"late.start", "late.update", "late.late"}));
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
    scene.create("a").add<Probe>("a");
    scene.create("b").add<Early>("early");
    scene.create("c").add<Probe>("c");
    world.step(0.016f);
    // Drops the creation and first-frame lines, so that the comparison covers one ordinary frame
    // without starts.
    take();
    world.step(0.016f);
    // The order is applied within each phase: "early" leads the updates and again the late
    // updates, but its late update still waits for c.update. Equal orders fall back to creation
    // order, a before c.
    EXPECT_EQ(take(),
              (Calls{"early.update", "a.update", "c.update", "early.late", "a.late", "c.late"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesButStillGetsCreated) {
    // The component is switched off inside the building function, before the creation callbacks
    // run, so onEnable is skipped while onCreate is not.
    Object& o = scene.instantiate([](Object& r) { r.add<Probe>("p").setEnabled(false); }, "o");
    EXPECT_EQ(take(), (Calls{"p.create"}));
    world.step(0.016f);
    EXPECT_TRUE(take().empty());
    o.get<Probe>()->setEnabled(true);
    world.step(0.016f);
    EXPECT_EQ(take(), (Calls{"p.enable", "p.start", "p.update", "p.late"}));
}

// The scene stops calling a frame callback a class does not have; a subclass that adds it and
// the other phases of the same class still run, also after a disable and enable.
TEST_F(Lifecycle, FrameCallbacksRunWhereTheClassHasThem) {
    struct LateOnly : Behaviour {
        int late = 0;
        void onLateUpdate() override { ++late; }
    };
    // Inherits the late update and adds an update, so it would lose one of the two if the
    // callbacks were looked up for the base class only.
    struct WithUpdate : LateOnly {
        int updates = 0;
        void onUpdate() override { ++updates; }
    };
    struct FixedOnly : Behaviour {
        int fixed = 0;
        void onFixedUpdate() override { ++fixed; }
    };
    auto& lateOnly = scene.create("late").add<LateOnly>();
    auto& withUpdate = scene.create("update").add<WithUpdate>();
    auto& fixedOnly = scene.create("fixed").add<FixedOnly>();
    for (int frame = 0; frame < 4; ++frame)
        world.step(0.02f);
    lateOnly.setEnabled(false);
    world.step(0.02f);
    lateOnly.setEnabled(true);
    world.step(0.02f);
    // The first frame runs the before-first-frame callbacks and the ones after it.
    EXPECT_EQ(lateOnly.late, 5);
    EXPECT_EQ(withUpdate.late, 6);
    EXPECT_EQ(withUpdate.updates, 6);
    // Only a lower bound, because fixed updates follow the time that has built up and not the
    // number of frames.
    EXPECT_GE(fixedOnly.fixed, 4);
}

// Objects leaving the active hierarchy leave the phase lists; back again, their behaviours run
// in their old place, in the same phase when that place is still ahead.
TEST_F(Lifecycle, ReactivatedBehavioursRunInTheirPlace) {
    struct Switcher : Probe {
        using Probe::Probe;
        Object* target = nullptr;
        bool on = false;
        void onUpdate() override {
            // Logs its own update before switching the target, so the log keeps the order in which
            // the updates began.
            Probe::onUpdate();
            // Clearing the target first makes the switch happen once, although the behaviour
            // updates in later frames too.
            if (target) std::exchange(target, nullptr)->setActive(on);
        }
    };
    struct Case {
        const char* name;
        const char* switcher; // which one switches "b", during its update
        bool on;
        Calls updates;
    };
    // Places in the list are a, b, c. When a switches b on, b's place is still ahead and it runs
    // in this frame; when c does it, that place has passed and b waits for the next one. When a
    // switches b off, b is skipped at once.
    const Case cases[] = {
        {"on by an earlier one", "a", true, {"a.update", "b.update", "c.update"}},
        {"on by a later one", "c", true, {"a.update", "c.update"}},
        {"off by an earlier one", "a", false, {"a.update", "c.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& root = scene.create("root");
        std::vector<Switcher*> probes;
        for (const char* name : {"a", "b", "c"})
            probes.push_back(&scene.create(name, &root).add<Switcher>(name));
        Object& b = probes[1]->object();
        Object& filler = scene.create("filler", &root);
        for (int i = 0; i < 100; ++i)
            scene.create("idle", &filler).add<Probe>("idle");
        // Starts everything while it is active, so that b later comes back as a behaviour that has
        // already run, not as a new one.
        world.step(0.02f);
        filler.setActive(false);
        if (c.on) b.setActive(false);
        world.step(0.02f);
        // With the filler off, at most a, b and c may be listed. If inactive behaviours stayed in
        // the list, the hundred idle ones would push the count far above 3.
        EXPECT_LE(scene.listedIn(FramePhase::Update), 3u);
        take();
        // The letter gives the index: 'c' - 'a' = 2, the third probe. The target is set only now,
        // so the two frames before this one switch nothing.
        probes[c.switcher[0] - 'a']->target = &b;
        probes[c.switcher[0] - 'a']->on = c.on;
        world.step(0.02f);
        Calls updates;
        // The same frame also logs late updates and the enable or disable of b; only the updates
        // are compared.
        for (auto& call : take())
            if (call.ends_with(".update")) updates.push_back(call);
        EXPECT_EQ(updates, c.updates);
        scene.destroyImmediate(root);
    }
}

// Physics callbacks reach a behaviour only after its onStart, however soon after its creation
// its volume overlaps; a trigger met before that follows the onStart in the same frame.
TEST_F(Lifecycle, TriggersReachABehaviourOnlyAfterItsStart) {
    // No position is set, so all touchers sit at the same point and overlap from their first
    // physics step.
    auto toucher = [&](const char* name, Object* parent = nullptr) -> Object& {
        Object& o = scene.create(name, parent);
        o.add<SphereVolume>(0.5f, true);
        o.add<Toucher>(name);
        return o;
    };
    struct Case {
        const char* name;
        std::function<void()> setUp;
        float frame; // 0.04 s: two physics steps in one frame
        // An empty second frame means that an enter delivered late is not delivered again while
        // the overlap goes on.
        Calls firstFrame, secondFrame;
    };
    // The physics steps come before the starts in a frame. In the first case "old" has already
    // started and hears of the meeting during the step, while the enter for "new" is held back
    // until new.start.
    const Case cases[] = {
        {"made between frames, meeting an old one",
         [&] {
             toucher("old");
             world.step(0.02f);
             take();
             toucher("new");
         },
         0.02f,
         {"old+new", "new.start", "new+old"},
         {}},
        {"made together (a level copy)",
         [&] {
             // Neither of the two has started when they meet, so both starts run before either
             // enter is handed over.
             scene.instantiate(
                 [&](Object& root) {
                     toucher("ball", &root);
                     toucher("gate", &root);
                 },
                 "level");
         },
         0.02f,
         {"ball.start", "gate.start", "ball+gate", "gate+ball"},
         {}},
        {"made by a trigger in the first of two steps",
         [&] {
             // "spawned" appears during the first physics step and is met in the second. "old"
             // hears of it at once and "new" after its own start, but "spawned" was made in this
             // frame, so its start and both its enters fall in the next one.
             toucher("old").get<Toucher>()->onFirstEnter = [&] { toucher("spawned"); };
             world.step(0.02f);
             toucher("new");
             take();
         },
         0.04f,
         {"old+new", "old+spawned", "new.start", "new+old", "new+spawned"},
         {"spawned.start", "spawned+old", "spawned+new"}},
        {"deactivated before its start, then back",
         [&] {
             toucher("old");
             Object& parent = scene.create("parent");
             toucher("new", &parent);
             // Switched off before any frame could start it. The two steps below pass without it,
             // and after the return it must behave like a newly made object.
             parent.setActive(false);
             world.step(0.02f);
             world.step(0.02f);
             take();
             parent.setActive(true);
         },
         0.02f,
         {"old+new", "new.start", "new+old"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        world.step(c.frame);
        EXPECT_EQ(take(), c.firstFrame);
        world.step(0.02f);
        EXPECT_EQ(take(), c.secondFrame);
        // Loops over a copy, because destroying a root changes the scene's own list.
        for (Object* r : std::vector<Object*>(scene.roots()))
            scene.destroyImmediate(*r);
        take();
    }
}

TEST(Transform, ParentingAndEulerConvention) {
    Scene scene;
    Object& parent = scene.create("parent");
    Object& child = scene.create("child");
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setLocalScale({2, 2, 2});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setPosition({1, 2, 4});

    child.setParent(&parent, true); // keeps world placement
    EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(1, 2, 4)), 0, 1e-5);
    // The parent's scale is 2, so keeping a world scale of 1 means that the local scale became
    // 0.5.
    EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-5);

    // Leaving with the world placement kept makes the local values (1,2,4) at scale 1 again, which
    // the next call relies on.
    child.setParent(nullptr, true);
    child.setParent(&parent, false); // keeps local values: local (1,2,4) rotated and scaled
    // Scaling by 2 gives (2,4,8); the quarter turn about y takes +z to +x and +x to -z, giving
    // (8,4,-2); adding the parent's (1,2,3) gives (9,6,1).
    EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(1 + 8, 2 + 4, 3 - 2)), 0, 1e-4);

    // +90 about y turns forward (+z) to +x; +90 about x turns forward down.
    struct Case {
        Vec3 euler, forward;
    } cases[] = {{{0, 90, 0}, {1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}}, {{0, 0, 90}, {0, 0, 1}}};
    for (auto& c : cases) {
        Object& o = scene.create("o");
        o.transform().setEulerAngles(c.euler);
        EXPECT_NEAR(glm::distance(o.transform().forward(), c.forward), 0, 1e-5);
        // At x = 90 the y and z turns share one axis, so many triples describe the same rotation;
        // the expected answer is the one with both at zero.
        EXPECT_NEAR(glm::distance(o.transform().eulerAngles(), c.euler), 0, 1e-3);
    }
}

// World rotation, scale and the inverse are kept with the world matrix: every change up the
// chain reaches them, read before or after the change.
TEST(Transform, WorldRotationAndScaleFollowEveryChangeAbove) {
    Scene scene;
    Object& top = scene.create("top");
    Object& mid = scene.create("mid", &top);
    Object& leaf = scene.create("leaf", &mid);
    Object& other = scene.create("other");
    other.transform().setLocalScale({3, 3, 3});
    other.transform().setEulerAngles({90, 0, 0});
    // A turn about z leaves the leaf's own forward unchanged, which keeps the expected values
    // simple, yet gives the rotation check something other than the identity to compare.
    leaf.transform().setLocalEulerAngles({0, 0, 30});
    struct Case {
        const char* name;
        std::function<void()> change;
        Vec3 scale, forward;
    };
    // The changes add up: each case starts from what the one before it left, so their order cannot
    // be altered without working out the expected values again.
    const Case cases[] = {
        {"as built", [] {}, {1, 1, 1}, {0, 0, 1}},
        {"top scaled",
         [&] {
             top.transform().setLocalScale({2, 2, 2});
         },
         {2, 2, 2},
         {0, 0, 1}},
        {"mid turned",
         [&] {
             mid.transform().setLocalEulerAngles({0, 90, 0});
         },
         {2, 2, 2},
         {1, 0, 0}},
        {"mid mirrored on x",
         [&] {
             // A rotation cannot hold a mirroring, so the sign has to show in the scale alone, 2 *
             // -1 = -2, while forward stays as it was.
             mid.transform().setLocalScale({-1, 1, 1});
         },
         {-2, 2, 2},
         {1, 0, 0}},
        {"mid moved under other", [&] { mid.setParent(&other, false); }, {-3, 3, 3}, {1, 0, 0}},
        {"other turned",
         [&] {
             other.transform().setEulerAngles({0, 0, 0});
         },
         {-3, 3, 3},
         {1, 0, 0}},
        {"leaf a root", [&] { leaf.setParent(nullptr, false); }, {1, 1, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Transform& t = leaf.transform();
        // Builds the expected rotation from local values only, parent on the left at each level,
        // so it does not depend on any kept world value.
        Quat chain = t.localRotation();
        for (Transform* p = t.parent(); p; p = p->parent())
            chain = p->localRotation() * chain;
        // q and -q are the same rotation, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), chain)), 1, 1e-6);
        EXPECT_NEAR(glm::distance(t.forward(), c.forward), 0, 1e-5);
        EXPECT_NEAR(glm::distance(t.lossyScale(), c.scale), 0, 1e-5);
        Vec3 p(1, 2, 3);
        // Checks the kept inverse against the matrix. Since all of these are read after each
        // change, a value not refreshed by the next change would be caught there.
        EXPECT_NEAR(glm::distance(t.inverseTransformPoint(t.transformPoint(p)), p), 0, 1e-4);
    }
}

TEST(Transform, EulerRoundTripsInZXYOrder) {
    Vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {30, 200, 300}, {0, 0, 0}};
    for (Vec3 e : cases) {
        Quat q = eulerToQuat(e);
        Quat back = eulerToQuat(quatToEuler(q));
        // Compares rotations and not angles, because different triples can stand for the same one,
        // such as 350 and -10 degrees.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1, 1e-5) << e.x << " " << e.y << " " << e.z;
    }
    // Applied z first, then x, then y.
    Quat composed = glm::angleAxis(glm::radians(20.f), Vec3(0, 1, 0)) *
                    glm::angleAxis(glm::radians(10.f), Vec3(1, 0, 0)) *
                    glm::angleAxis(glm::radians(30.f), Vec3(0, 0, 1));
    // Fixes the order of the axes. The round trip above would also pass with another order, as
    // long as both functions shared it.
    EXPECT_NEAR(std::abs(glm::dot(composed, eulerToQuat({10, 20, 30}))), 1, 1e-6);
}

template <class T> struct Holder : Behaviour {};
struct Outer {
    struct Inner : Behaviour {};
};
template <int N> struct Sized : Behaviour {};

// A local class of a function whose parameters hold names and digits of their own.
const std::type_info& localOf(std::vector<std::string>, Holder<Probe>*, int (*)[3]) {
    struct Local : Behaviour {};
    // A type_info lives until the program ends, so the reference stays valid after the function
    // returns.
    return typeid(Local);
}

TEST(Handles, ClassNamesOfEveryKindOfType) {
    auto lambdaLocal = [] {
        struct InLambda : Behaviour {};
        return &typeid(InLambda);
    };
    const std::type_info* twins[2];
    {
        struct Twin : Behaviour {};
        twins[0] = &typeid(Twin);
    }
    {
        struct Twin : Behaviour {}; // the second of its name in one function: a discriminator
        twins[1] = &typeid(Twin);
    }
    // The expected name is the innermost class name alone, without namespace, enclosing class or
    // function, or template arguments. Pointers are stored because a type_info cannot be copied.
    const std::pair<const std::type_info*, const char*> cases[] = {
        {&typeid(Probe), "Probe"},
        {&typeid(Behaviour), "Behaviour"},
        {&typeid(Holder<Toucher>), "Holder"},
        {&typeid(Holder<Holder<Outer::Inner>>), "Holder"},
        {&typeid(Sized<42>), "Sized"},
        {&typeid(Outer::Inner), "Inner"},
        {&localOf({}, nullptr, nullptr), "Local"},
        {lambdaLocal(), "InLambda"},
        {twins[0], "Twin"},
        {twins[1], "Twin"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(classNameOf(*type), name) << type->name();
}

TEST(Handles, LookupsAndClassNames) {
    struct Marker : Behaviour {};
    Scene scene;
    Object& root = scene.create("root");
    Object& hidden = scene.create("hidden", &root);
    hidden.setActive(false);
    hidden.add<Marker>();
    // The search skips inactive objects unless asked to include them, as the next line does.
    EXPECT_EQ(root.getInChildren<Marker>(), nullptr);
    EXPECT_NE(root.getInChildren<Marker>(true), nullptr);
    // The search upwards begins at the object itself, and finds the component although the object
    // is inactive.
    EXPECT_EQ(hidden.getInParent<Marker>(), hidden.get<Marker>());
    EXPECT_EQ(hidden.get<Marker>()->className(), "Marker");
    EXPECT_EQ(hidden.getByClassName("Marker"), hidden.get<Marker>());
    EXPECT_EQ(root.find("hidden"), &hidden);

    Ref<Marker> ref = hidden.get<Marker>();
    Ref<Component> base = ref;
    // Destroying the root takes the hidden child and its component along, so the handle and its
    // base-class copy must both turn null.
    scene.destroyImmediate(root);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(ref, nullptr);
}

// get and its kin: the first component of the type or of a type derived from it, in order; the
// answers stay right when one class is asked about as several types.
TEST(Handles, ComponentsByTypeOrDerivedType) {
    struct Base : Component {};
    struct Derived : Base {};
    struct Other : Component {};
    Scene scene;
    Object& root = scene.create("root");
    // The order of these three calls matters: lookups return components in the order they were
    // added.
    auto& other = root.add<Other>();
    auto& derived = root.add<Derived>();
    auto& base = root.add<Base>();
    Object& child = scene.create("child", &root);
    auto& childBase = child.add<Base>();
    Object& hidden = scene.create("hidden", &root);
    auto& hiddenDerived = hidden.add<Derived>();
    hidden.setActive(false);

    // The derived component was added before the plain one, so it is the first match for the base
    // type as well.
    EXPECT_EQ(root.get<Base>(), &derived);
    EXPECT_EQ(root.get<Derived>(), &derived);
    EXPECT_EQ(root.get<Other>(), &other);
    EXPECT_EQ(root.get<Component>(), &other);
    EXPECT_EQ(child.get<Derived>(), nullptr);
    EXPECT_EQ(child.get<Other>(), nullptr);
    EXPECT_EQ(root.getAll<Base>(), (std::vector<Base*>{&derived, &base}));
    // The object's own components come first, then those of its children; the inactive child is
    // left out unless true is passed.
    EXPECT_EQ(root.getAllInChildren<Base>(), (std::vector<Base*>{&derived, &base, &childBase}));
    EXPECT_EQ(root.getAllInChildren<Base>(true),
              (std::vector<Base*>{&derived, &base, &childBase, &hiddenDerived}));
    EXPECT_EQ(root.getAllInChildren<Derived>(true),
              (std::vector<Derived*>{&derived, &hiddenDerived}));
    // The child has only a plain Base, which does not count as a Derived, so the search goes on to
    // the parent.
    EXPECT_EQ(child.getInParent<Derived>(), &derived);
}

TEST(Listeners, RemoveLastOccurrenceAndInvokeInOrder) {
    Listeners<int> list;
    std::vector<std::string> seen;
    // Only the addresses matter: they identify who added a listener, and the values are not used.
    int ownerA = 0, ownerB = 0;
    list.add([&](int v) { seen.push_back("a1:" + std::to_string(v)); }, &ownerA);
    list.add([&](int v) { seen.push_back("b:" + std::to_string(v)); }, &ownerB);
    list.add([&](int v) { seen.push_back("a2:" + std::to_string(v)); }, &ownerA);
    // Removes a2, the later of the two entries of this owner, and leaves a1 in its place ahead of
    // b.
    list.removeLast(&ownerA);
    list.invoke(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1:7", "b:7"}));
}

TEST(RandomRange, IntExcludesUpperFloatIncludesBoth) {
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    Random r(42);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // Integer arguments select the overload without the upper bound: 3, 4 or 5. The float call
        // below may return both of its bounds.
        int v = r.range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // Equal bounds give back that value, although an excluded upper bound would strictly leave
    // nothing to choose from.
    EXPECT_EQ(r.range(5, 5), 5);
}
