#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "platform/physics/Body.h"
#include "platform/physics/Volume.h"
#include "support/GameFixture.h"

using engine::Object;
using engine::Vec3;

namespace {

class FoodTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        ctr = PlayerController::Instance();
        frames(30); // the ball has grown to its stored scale
    }
    Vec3 ballCentre() { return ctr->icePlayer->transform().position(); }
    // A food item of `attract` and `size` at a world position.
    Food& spawn(Vec3 at, int attract = 1, float size = 0.5f) {
        FoodKind kind = *findFoodKind("candy");
        kind.attractNum = attract;
        kind.adsorbedScale = size;
        Object& o = world.scene().instantiate(foodTemplate(kind).build, "food");
        o.transform().setPosition(at);
        return *o.get<Food>();
    }
    // An item already stuck in container k (layer 8 + k).
    Food& stuck(int k, int attract, float size = 0.5f) {
        Food& f = spawn(ballCentre() + Vec3(0, 0.5f + 0.3f * k, 0), attract, size);
        f.object().setLayer(NameCode::LayerOuter1 + k);
        f.object().setParent(ctr->outers[k].get(), true);
        f.isByAdsorb = true;
        ctr->curAdsorbedFoodNum += attract;
        return f;
    }
    PlayerController* ctr = nullptr;
};

} // namespace

TEST_F(FoodTest, TouchingFoodSticksInTheFirstContainer) {
    Food& f = spawn(ballCentre() + Vec3(0.62f, 0, 0), 3);
    frames(2);
    EXPECT_TRUE(f.isByAdsorb);
    EXPECT_EQ(f.object().layer(), NameCode::LayerOuter1);
    EXPECT_EQ(f.object().parent(), ctr->outers[0].get());
    EXPECT_EQ(ctr->curAdsorbedFoodNum, 3);
    EXPECT_EQ(ctr->adsorbedGo.size(), 1u);
    EXPECT_EQ(vibrator.requests.size(), 1u);
    // Up axis toward the ball's centre, sitting on its surface.
    Vec3 toCentre = glm::normalize(ballCentre() - f.transform().position());
    EXPECT_GT(glm::dot(f.transform().up(), toCentre), 0.99f);
    EXPECT_NEAR(glm::distance(f.transform().position(), ballCentre()), 0.5f, 0.05f);
}

TEST_F(FoodTest, RefusalsAreSilent) {
    struct Case {
        const char* what;
        int attract;
        float size;
        int capacityLeft;
    } cases[] = {{"over capacity", 5, 0.5f, 4}, {"larger than the ball", 1, 1.01f, 100}};
    for (const auto& c : cases) {
        ctr->curAdsorbedFoodNum = ctr->canAdsorbedFoodNum - c.capacityLeft;
        Food& f = spawn(ballCentre() + Vec3(-0.62f, 0, 0), c.attract, c.size);
        frames(2);
        EXPECT_FALSE(f.isByAdsorb) << c.what;
        EXPECT_TRUE(vibrator.requests.empty()) << c.what;
        world.scene().destroy(f.object());
        frames(1);
    }
    Food& exact = spawn(ballCentre() + Vec3(-0.62f, 0, 0), 1, 1.0f); // exactly the ball's scale
    ctr->curAdsorbedFoodNum = 0;
    frames(2);
    EXPECT_TRUE(exact.isByAdsorb);
}

// Contacts that are no pickup: nothing moves, nothing counts, and no haptic plays. The probe on
// the ball's layer first shows that the contact reaches the item.
TEST_F(FoodTest, ContactsThatAreNoPickupAreSilent) {
    Food& held = spawn(ballCentre() + Vec3(0.62f, 0, 0), 3);
    frames(2);
    ASSERT_TRUE(held.isByAdsorb);
    vibrator.requests.clear();
    struct Case {
        const char* what;
        int probeLayer;
        bool onTheHeldItem; // else on an item lying on the track, out of the ball's reach
        size_t haptics;
    } cases[] = {
        {"the ball's layer reaches a track item", NameCode::LayerPlayer, false, 1},
        {"entering from a layer below the ball's", NameCode::LayerWater, false, 0},
        {"already stuck: a second contact", NameCode::LayerPlayer, true, 0},
    };
    for (const auto& c : cases) {
        Food& target = c.onTheHeldItem ? held : spawn(ballCentre() + Vec3(0, 3, 0));
        Vec3 at = target.transform().position();
        Object* parent = target.object().parent();
        int layer = target.object().layer();
        frames(1);
        Object& probe = world.scene().create("Probe");
        probe.setLayer(c.probeLayer);
        probe.add<engine::SphereVolume>(0.1f, true);
        probe.transform().setPosition(at);
        frames(2);
        EXPECT_EQ(vibrator.requests.size(), c.haptics) << c.what;
        EXPECT_EQ(target.object().parent(), parent) << c.what;
        EXPECT_EQ(target.object().layer(), layer) << c.what;
        EXPECT_EQ(target.transform().position(), at) << c.what;
        EXPECT_EQ(ctr->curAdsorbedFoodNum, 3) << c.what;
        EXPECT_EQ(ctr->adsorbedGo.size(), 1u) << c.what;
        world.scene().destroy(probe);
        frames(1);
        vibrator.requests.clear();
    }
}

TEST_F(FoodTest, RayOutcomesAfterTheHapticAndSound) {
    // Stuck on a first-layer item: goes to the second container.
    Food& inner = stuck(0, 1);
    Food& outer = spawn(inner.transform().position() + Vec3(0, 0.3f, 0));
    frames(2);
    EXPECT_TRUE(outer.isByAdsorb);
    EXPECT_EQ(outer.object().layer(), NameCode::LayerOuter2);
    EXPECT_EQ(outer.object().parent(), ctr->outers[1].get());

    // Touching a second-layer item whose ray meets that item (layer 9): not attached.
    vibrator.requests.clear();
    Food& third = spawn(outer.transform().position() + Vec3(0, 0.3f, 0));
    frames(2);
    EXPECT_FALSE(third.isByAdsorb);
    EXPECT_EQ(vibrator.requests.size(), 1u); // the haptic played all the same
}

TEST_F(FoodTest, FoodFallDropsTheItemButKeepsItListed) {
    Food& f = spawn(ballCentre() + Vec3(0.62f, 0, 0), 4);
    frames(2);
    ASSERT_TRUE(f.isByAdsorb);
    f.FoodFall();
    EXPECT_FALSE(f.isByAdsorb);
    EXPECT_EQ(f.object().layer(), NameCode::LayerFall);
    EXPECT_EQ(f.object().parent(), LevelMessage::Instance()->foodFallPos.get());
    EXPECT_FALSE(f.object().get<engine::BoxVolume>()->isTrigger());
    EXPECT_EQ(ctr->curAdsorbedFoodNum, 0);
    EXPECT_EQ(ctr->adsorbedGo.size(), 1u);
}

TEST_F(FoodTest, ObstacleBudgetTable) {
    struct Case {
        int subNum;
        std::vector<std::pair<int, float>> items; // outermost container first
        int shed;
    } cases[] = {
        {0, {{10, 1.6f}, {10, 0.5f}}, 1},              // only the big item
        {10, {{12, 1.5f}, {5, 0.5f}}, 1},              // the big item uses up the budget
        {25, {{10, 0.5f}, {10, 0.5f}, {10, 0.5f}}, 2}, // sums 10, 20 shed; 30 kept
    };
    for (const auto& c : cases) {
        size_t before = ctr->fallGo.size();
        std::vector<Food*> items;
        for (const auto& [attract, size] : c.items)
            items.push_back(&stuck(1, attract, size));
        ctr->startRoutine(ctr->FallFoodByObstacle(c.subNum));
        EXPECT_EQ(ctr->fallGo.size() - before, static_cast<size_t>(c.shed)) << c.subNum;
        for (Food* f : items)
            if (f->isByAdsorb) f->FoodFall();
    }
}

TEST_F(FoodTest, FoodsFallShedsDownToTheCapacityOutermostFirst) {
    ctr->canAdsorbedFoodNum = 60;
    std::vector<Food*> first, second;
    for (int i = 0; i < 3; ++i)
        first.push_back(&stuck(0, 10));
    for (int i = 0; i < 3; ++i)
        second.push_back(&stuck(1, 10));
    ASSERT_EQ(ctr->curAdsorbedFoodNum, 60);
    ctr->canAdsorbedFoodNum -= 30;
    ctr->startRoutine(ctr->FoodsFall());
    EXPECT_EQ(ctr->curAdsorbedFoodNum, 30);
    for (Food* f : second)
        EXPECT_FALSE(f->isByAdsorb);
    for (Food* f : first)
        EXPECT_TRUE(f->isByAdsorb);

    // Nothing to shed: still re-anchors every earlier shed item after 0.5 s.
    second[0]->object().setParent(ctr->outers[2].get(), true);
    ctr->startRoutine(ctr->FoodsFall());
    frames(35);
    EXPECT_EQ(second[0]->object().parent(), LevelMessage::Instance()->foodFallPos.get());
}

TEST_F(FoodTest, CompactionNeverGoesPastTheEighthContainer) {
    for (int k = 0; k < 8; ++k)
        stuck(k, 1);
    for (int pass = 0; pass < 10; ++pass)
        ctr->startRoutine(ctr->FoodNearPlayer());
    for (auto& outer : ctr->outers)
        EXPECT_TRUE(outer->activeSelf());
    int items = 0;
    for (size_t k = 0; k < ctr->outers.size(); ++k) {
        for (Food* f : ctr->outers[k]->getAllInChildren<Food>(false)) {
            ++items;
            EXPECT_EQ(f->object().layer(), NameCode::LayerOuter1 + static_cast<int>(k));
        }
    }
    EXPECT_EQ(items, 8);
}

// A compaction ray that meets neither the ball nor stuck food leaves its item where it was.
TEST_F(FoodTest, CompactionRayThatMissesTheBallLeavesTheItem) {
    struct Case {
        const char* what;
        Vec3 from;      // the stuck item, from the ball's centre
        bool trackItem; // a track item halfway between
        bool seated;
    } cases[] = {
        {"nothing in the way: seated on the ball", {0, 1.6f, 0}, false, true},
        {"a track item in the way", {0, 1.6f, 0}, true, false},
        {"inside the ball, the ray leaves through the sky: nothing hit",
         {0, -0.2f, 0},
         false,
         false},
    };
    for (const auto& c : cases) {
        Food& item = stuck(1, 1);
        item.transform().setPosition(ballCentre() + c.from);
        Food* blocker = c.trackItem ? &spawn(ballCentre() + c.from * 0.6f) : nullptr;
        Vec3 at = item.transform().position();
        ctr->startRoutine(ctr->FoodNearPlayer());
        EXPECT_EQ(item.object().parent() == ctr->outers[0].get(), c.seated) << c.what;
        if (!c.seated) {
            EXPECT_EQ(item.object().parent(), ctr->outers[1].get()) << c.what;
            EXPECT_EQ(item.object().layer(), NameCode::LayerOuter2) << c.what;
            EXPECT_EQ(item.transform().position(), at) << c.what;
        }
        world.scene().destroy(item.object());
        if (blocker) world.scene().destroy(blocker->object());
        ctr->curAdsorbedFoodNum = 0;
        frames(1);
    }
}

TEST_F(FoodTest, AllFoodFallDropsTheBallAndEverything) {
    stuck(0, 5);
    stuck(1, 5);
    size_t shedBefore = ctr->fallGo.size();
    ctr->AllFoodFall();
    EXPECT_EQ(ctr->curAdsorbedFoodNum, 0);
    EXPECT_EQ(ctr->fallGo.size(), shedBefore);
    EXPECT_NE(ctr->icePlayer->get<engine::Body>(), nullptr);
}

// Ten passes over a crowd three layers deep: the container and the place from the ball's centre
// of every fifth item, recorded from the pass as first written, to the last bit (nine passes
// leave some of them elsewhere), so that a faster pass must seat every item exactly as before.
// The crowd is laid without trigonometry, so that every build agrees.
class CompactionCrowd : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        for (int i = 0; i < 60; ++i) {
            int k = i % 3;
            Vec3 dir(static_cast<float>(i * 7 % 11) - 4.5f, static_cast<float>(i * 5 % 9) - 3.75f,
                     static_cast<float>(i * 3 % 7) - 3.5f);
            Food& f = stuck(k, 1);
            f.transform().setPosition(ballCentre() +
                                      glm::normalize(dir) * (0.8f + 0.35f * static_cast<float>(k)));
            items.push_back(&f);
        }
    }
    // Within `drift` of the recorded seats (0: to the last bit), in the recorded containers.
    void expectRecorded(float drift) {
        struct Seat {
            int container;
            Vec3 at; // from the ball's centre
        } recorded[] = {
            {0, {-0.329734445f, -0.274778724f, -0.25646022f}},
            {2, {-0.455321699f, 0.59191823f, -0.455321699f}},
            {1, {-0.176453218f, 0.441133082f, -0.529359579f}},
            {0, {0.428571373f, -0.214285731f, -0.142857194f}},
            {2, {0.73560065f, -0.577971935f, 0.10508576f}},
            {1, {0.552820444f, 0.427179456f, 0.150769204f}},
            {0, {-0.360518366f, 0.231761694f, 0.257513106f}},
            {0, {-0.196536556f, 0.0327560902f, -0.458585232f}},
            {1, {0.0880352333f, -0.308123291f, -0.440176129f}},
            {0, {0.263157874f, -0.394736826f, -0.157894701f}},
            {2, {0.741930902f, 0.535838485f, -0.0824367926f}},
            {0, {-0.479021668f, 0.133061528f, 0.0532246567f}},
        };
        for (size_t i = 0; i < std::size(recorded); ++i) {
            const Food& f = *items[5 * i];
            SCOPED_TRACE(5 * i);
            EXPECT_EQ(f.object().parent(), ctr->outers[recorded[i].container].get());
            EXPECT_EQ(f.object().layer(), NameCode::LayerOuter1 + recorded[i].container);
            Vec3 at = f.transform().position() - ballCentre();
            for (int axis = 0; axis < 3; ++axis) {
                if (drift == 0)
                    EXPECT_EQ(at[axis], recorded[i].at[axis]) << "axis " << axis;
                else
                    EXPECT_NEAR(at[axis], recorded[i].at[axis], drift) << "axis " << axis;
            }
        }
    }
    std::vector<Vec3> places() const {
        std::vector<Vec3> at;
        for (const Food* f : items)
            at.push_back(f->transform().position());
        return at;
    }
    std::vector<Food*> items;
};

// A frame apart, every pass runs in full.
TEST_F(CompactionCrowd, TenPassesAFrameApartSeatAsRecorded) {
    for (int pass = 0; pass < 10; ++pass) {
        ctr->startRoutine(ctr->FoodNearPlayer());
        frames(1);
    }
    expectRecorded(0);
}

// A thorn's ten in one frame: once a pass leaves everything where it was, within rounding, the
// rest are spared, so the seats are the full passes' within that rounding (1e-4 world units),
// each in the same container. In the next frame a pass runs again.
TEST_F(CompactionCrowd, ATenPassHitSeatsAsTheFullPassesDo) {
    for (int pass = 0; pass < 10; ++pass)
        ctr->startRoutine(ctr->FoodNearPlayer());
    expectRecorded(1e-4f);

    std::vector<Vec3> settled = places();
    ctr->startRoutine(ctr->FoodNearPlayer());
    EXPECT_EQ(places(), settled) << "an eleventh pass in the same frame is spared";
    frames(1);
    settled = places();
    ctr->startRoutine(ctr->FoodNearPlayer());
    EXPECT_NE(places(), settled) << "a pass in the next frame seats again (its rounding shows)";
}
