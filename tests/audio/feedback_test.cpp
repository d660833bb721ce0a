/*
 * Runs the game world frame by frame and checks what the player hears and sees after each event:
 * sounds, number pops, bursts, shakes and flashes. Most tests build an element from its template,
 * give it one frame away from the ball, move it onto the ball and read Feedback's state two frames
 * later. Pops and bursts are shared within a test, so loops over several elements let one set of
 * effects fade before the next. A few tests skip this setup, to build the scene before its sounds
 * exist, to check pool texts as a plain function, or to call the hooks with no instance.
 */
#include "audio/AudioManager.h"
#include "audio/Feedback.h"
#include "audio/GameSounds.h"
#include "audio/RollingFoodSoundManager.h"
#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/GameScene.h"
#include "content/LevelFile.h"
#include "content/TrackPrefabs.h"
#include "core/FuncManager.h"
#include "core/NameCode.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"
#include "track/CreamPool.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <iterator>
#include <set>

using engine::Object;
using engine::Vec3;

namespace {

class FeedbackTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        ctr = PlayerController::Instance();
        feedback = Feedback::Instance();
        // The values that tests take as being at rest, such as the camera's framing, are read only
        // after these frames.
        frames(30);
    }
    // Finds a source by its clip's name. It reads the clip of each source it passes, so it suits
    // only a world whose sounds are already made, unlike the one SilentStart begins with.
    engine::AudioSource* source(const char* clip) {
        for (auto& s : feedback->sounds)
            if (s && s->clip()->name == clip) return s.get();
        return nullptr;
    }
    // A clip with no source counts as not playing, so a check on it fails instead of crashing.
    bool playing(const char* clip) {
        engine::AudioSource* s = source(clip);
        return s && s->isPlaying();
    }
    // An element that, once it has had its first frame, is moved onto the ball.
    Object& onBall(const engine::Prefab& prefab) {
        Object& o = world.scene().instantiate(prefab, "element");
        // Fifty units away, the element has its first frame without touching the ball. No frame
        // runs after the second move, so a caller can still read values from before the contact
        // once this returns.
        o.transform().setPosition(ctr->transform().position() + Vec3(50, 0, 0));
        frames(1);
        o.transform().setPosition(ctr->transform().position());
        return o;
    }
    // Returns the first visible pop in pool order, which is enough only while a single pop is up;
    // tests that expect several use activePops().
    const engine::TextLabel* activePop() const {
        for (const auto& p : feedback->pops)
            if (p && p->object().activeInHierarchy()) return p.get();
        return nullptr;
    }
    // A set makes the order of the pops irrelevant, but two pops with the same text count as one.
    std::set<std::string> activePops() const {
        std::set<std::string> texts;
        for (const auto& p : feedback->pops)
            if (p && p->object().activeInHierarchy()) texts.insert(p->text);
        return texts;
    }
    // Moves an element far off and lets its pops rise and go.
    void clear(Object& element) {
        // The element leaves first so that it cannot act on the ball again during the 60 frames. A
        // failed ASSERT here returns only from this helper; the calling test carries on.
        element.transform().setPosition(element.transform().position() + Vec3(80, 0, 0));
        frames(60);
        ASSERT_TRUE(activePops().empty());
    }
    // An item already stuck on the ball, in the second container.
    void stick(int attract, glm::vec4 colour) {
        // A copy, so that changing attractNum leaves the looked-up kind as it was.
        FoodKind kind = *findFoodKind("candy");
        kind.attractNum = attract;
        Object& o = world.scene().instantiate(foodTemplate(kind).build, "food");
        o.transform().setPosition(ctr->icePlayer->transform().position() + Vec3(0, 0.8f, 0));
        // The layer and the parent have to name the same container: LayerOuter1 + 1 goes with
        // outers[1].
        o.setLayer(NameCode::LayerOuter1 + 1);
        o.setParent(ctr->outers[1].get(), true);
        o.get<engine::MeshRenderer>()->materials()[0].colour = colour;
        o.get<Food>()->isByAdsorb = true;
        // The item never went through a pickup, so the count is raised by hand to agree with what
        // is on the ball.
        ctr->curAdsorbedFoodNum += attract;
    }
    PlayerController* ctr = nullptr;
    Feedback* feedback = nullptr;
};

} // namespace

// Looks each sound up twice: in Feedback's sources and in the AudioManager's list. A source
// missing from the second would be out of the sound switch's reach.
TEST_F(FeedbackTest, EverySoundHasASourceTheSoundSwitchMutes) {
    ASSERT_TRUE(feedback);
    auto* audio = FuncManager::GetManager<AudioManager>();
    ASSERT_TRUE(audio);
    for (const char* clip :
         {GameSounds::Pickup, GameSounds::GateUp, GameSounds::GateDown, GameSounds::Hit,
          GameSounds::Throw, GameSounds::Cheer, GameSounds::Miss, GameSounds::Coin,
          GameSounds::Click, GameSounds::Upgrade, GameSounds::Dip, GameSounds::Music}) {
        SCOPED_TRACE(clip);
        engine::AudioSource* s = source(clip);
        ASSERT_TRUE(s);
        const auto& governed = audio->sources();
        EXPECT_TRUE(std::any_of(governed.begin(), governed.end(),
                                [&](const auto& g) { return g.get() == s; }));
    }
    // The loop above has asserted that Music has a source, so this is not a null dereference.
    engine::AudioSource& music = *source(GameSounds::Music);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop());
    audio->setSoundSwitch(0);
    EXPECT_EQ(source(GameSounds::Coin)->volume(), 0);
    EXPECT_EQ(music.volume(), 0);
    EXPECT_TRUE(music.isPlaying()) << "muted, not stopped";
}

// A page draws its first frame before the sound set is made: built silent, every source (the
// rolling one too) gets its clip once it is made, and the music starts then.
class SilentStart : public GameFixture {};

TEST_F(SilentStart, EverySourceGetsItsClipOnceMadeAndTheMusicStarts) {
    // This fixture adds no SetUp of its own, so the test builds the scene itself and can hold the
    // sounds back.
    buildGameScene(world, GameSetup{{testLevel()}, /*soundsLater=*/true});
    frames(1);
    Feedback* feedback = Feedback::Instance();
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->sounds.size(), std::size(GameSounds::All) - 1); // all but the rolling
    for (const auto& s : feedback->sounds)
        EXPECT_FALSE(s->clip()) << s->object().name();
    EXPECT_FALSE(world.audio().clip(GameSounds::Coin));

    // The scene is not rebuilt, so the sources already there must receive the clips. Until now
    // only the object's name told them apart, and it has to equal the name of the clip each one
    // gets.
    loadGameSounds(world);
    for (const auto& s : feedback->sounds) {
        ASSERT_TRUE(s->clip()) << s->object().name();
        EXPECT_EQ(s->clip()->name, s->object().name());
    }
    auto* rolling = RollingFoodSoundManager::Instance();
    ASSERT_TRUE(rolling);
    auto* rollingSource = rolling->object().get<engine::AudioSource>();
    ASSERT_TRUE(rollingSource && rollingSource->clip());
    EXPECT_EQ(rollingSource->clip()->name, GameSounds::Rolling);
    EXPECT_TRUE(world.audio().clip(GameSounds::Coin));
    auto music = std::find_if(feedback->sounds.begin(), feedback->sounds.end(),
                              [](const auto& s) { return s->clip()->name == GameSounds::Music; });
    ASSERT_NE(music, feedback->sounds.end());
    EXPECT_TRUE((*music)->isPlaying());
}

// Both gates carry the value 20; the kind of door decides the sign and the chime, giving +20 for
// AddCapacityDoor and -20 for SubCapacityDoor.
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
        // Without this wait the second gate's check could find the first gate's +20, as
        // activePop() returns the first visible pop.
        frames(60); // the pop has risen and gone
        EXPECT_FALSE(activePop());
    }
}

TEST_F(FeedbackTest, AHitBurstsAndShakesTheCameraThenLeavesItsFramingAsItWas) {
    engine::VirtualCamera& camera = *feedback->shakeCamera;
    // The shake moves this offset itself, so the resting value is saved before the thorn arrives.
    // The comparison at the end is exact: even a small remainder would leave the view shifted.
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

TEST_F(FeedbackTest, APickupPlaysItsBlipBurstsInItsColourAndPulsesTheBarIcon) {
    Object& food = world.scene().instantiate(foodTemplate(*findFoodKind("candy")).build, "food");
    // Placed beside icePlayer at once, not through onBall(), which would move it to the ball's own
    // position.
    food.transform().setPosition(ctr->icePlayer->transform().position() + Vec3(0.62f, 0, 0));
    frames(2);
    EXPECT_TRUE(playing(GameSounds::Pickup));
    EXPECT_GT(feedback->foodBurst->particleCount(), 0);
    ASSERT_TRUE(feedback->pickupPulse);
    EXPECT_GT(feedback->pickupPulse->transform().localScale().x, 1.0f);
    frames(30);
    EXPECT_FLOAT_EQ(feedback->pickupPulse->transform().localScale().x, 1.0f);
}

// Every pool kind the shipped levels use has a row: its mark says what its first entry does,
// and the entry pops that, with the dip's sound.
TEST_F(FeedbackTest, EveryShippedPoolKindShowsAndPopsWhatItDoes) {
    struct Case {
        const char* kind;
        bool skull;
        std::set<std::string> pops;
    } cases[] = {{"RedCream", false, {"+20"}},
                 {"GreenCream", false, {"+20"}},
                 {"SickCream", true, {"+20", "SICK!"}}};
    // The kinds come from the level files, so a level that brings in a new pool kind fails here
    // until it has a row in cases.
    std::set<std::string> shipped;
    for (const std::string& file : shippedLevelFiles()) {
        std::vector<std::string> errors;
        std::optional<LevelData> level = loadLevel(shippedLevelFolder() + "/" + file, errors);
        ASSERT_TRUE(level) << file;
        for (const LevelItem& item : level->items)
            if (item.type == LevelItem::Type::Pool) shipped.insert(item.kind);
    }
    // With an empty set the next loop would pass without checking anything.
    ASSERT_FALSE(shipped.empty());
    for (const std::string& kind : shipped)
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const Case& c) { return kind == c.kind; }))
            << kind << " has no row";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts healthy and with room to grow. A flag left by a sick pool could add
        // CURED! to the pops, and 100 out of 300 leaves space for the full 20, giving 120.
        ctr->isSickCream = false;
        ctr->canAdsorbedFoodNum = 100;
        ctr->maximumAdsorbedFoodNum = 300;
        LevelItem item;
        item.type = LevelItem::Type::Pool;
        item.kind = c.kind;
        Object& pool = onBall(poolTemplate(item));
        Object* number = pool.find("Mark/Number");
        ASSERT_TRUE(number);
        EXPECT_EQ(number->get<engine::TextLabel>()->text, "+20");
        EXPECT_EQ(pool.find("Mark/Skull") != nullptr, c.skull);
        EXPECT_EQ(pool.find("Mark/Bubbles") != nullptr, c.skull);
        frames(2);
        EXPECT_EQ(ctr->canAdsorbedFoodNum, 120);
        // The whole set is compared, so an extra pop fails just as a missing one does.
        EXPECT_EQ(activePops(), c.pops);
        EXPECT_TRUE(playing(GameSounds::Dip));
        clear(pool);
    }
}

// PopFor() needs only its three arguments, so no world is built. In these rows a gain of 0 reads
// MAX and a larger one reads as plus the gain. SickCream says SICK! even to a ball that was
// already sick; the other creams say CURED! if it was sick and nothing otherwise.
TEST(PoolPop, SaysWhatTheEntryDid) {
    struct Case {
        CreamType type;
        int gained;
        bool wasSick;
        const char *number, *word;
    } cases[] = {{CreamType::RedCream, 20, false, "+20", ""},
                 {CreamType::GreenCream, 20, true, "+20", "CURED!"},
                 {CreamType::RedCream, 5, true, "+5", "CURED!"},
                 {CreamType::SickCream, 0, false, "MAX", "SICK!"},
                 {CreamType::SickCream, 20, true, "+20", "SICK!"}};
    for (const Case& c : cases) {
        CreamPool::EntryPop pop = CreamPool::PopFor(c.type, c.gained, c.wasSick);
        EXPECT_EQ(pop.number, c.number) << c.gained;
        EXPECT_EQ(pop.word, c.word) << c.gained;
    }
}

// A hit pops the food it actually knocked off, bursts in that food's colours, flashes the
// screen's edges and shakes the fill bar; all of it then settles back.
TEST_F(FeedbackTest, AHitPopsWhatItKnockedOffFlashesAndShakesTheBar) {
    touchDown(gameView()); // the run: the fill bar shows
    frames(2);
    Object& bar = *feedback->fillBar;
    ASSERT_TRUE(bar.activeInHierarchy());
    ASSERT_EQ(feedback->edgeFlash.size(), 4u);
    // Items come off whole, so the number popped can be lower than subNum. Of three items of 10
    // with subNum 25, two come off for -20, as a third would make 30. Of three items of 4 with
    // subNum 10, two come off for -8. With subNum 0 no number pops, yet the flash and the shake
    // still happen.
    struct Case {
        LevelItem::Type type;
        int subNum;
        std::vector<int> stuck;
        const char* pop; // none when nothing came off
    } cases[] = {{LevelItem::Type::Thorn, 25, {10, 10, 10}, "-20"},
                 {LevelItem::Type::Obstacle, 10, {4, 4, 4}, "-8"},
                 {LevelItem::Type::Thorn, 0, {10}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subNum);
        Vec3 rest = bar.transform().localPosition();
        for (int attract : c.stuck)
            stick(attract, engine::rgb(0x3366ff));
        int carried = ctr->curAdsorbedFoodNum;
        LevelItem item;
        item.type = c.type;
        item.subNum = c.subNum;
        item.time = 0.2f;
        bool thorn = c.type == LevelItem::Type::Thorn;
        item.kind = thorn ? "LittleThorn" : "Right"; // a little one stays put, a big one slides
        item.spikes = 3;
        Object& hazard = onBall(thorn ? thornTemplate(item) : obstacleTemplate(item, 6));
        // The hazard has been moved but no frame has run since, so this is the count before the
        // hit. An earlier burst may still have live particles, hence the test for growth rather
        // than for more than 0.
        int particles = feedback->foodBurst->particleCount();
        frames(2);
        std::set<std::string> pops = activePops();
        if (c.pop) {
            EXPECT_EQ(pops, std::set<std::string>{c.pop});
            // Adding 1 to the pointer skips the minus sign, so "-20" is read as 20. Only the
            // change in the count matters, not what earlier cases left in it.
            EXPECT_EQ(carried - ctr->curAdsorbedFoodNum, std::stoi(c.pop + 1));
            EXPECT_GT(feedback->foodBurst->particleCount(), particles) << "no burst of the food";
        } else {
            EXPECT_TRUE(pops.empty());
        }
        for (const auto& edge : feedback->edgeFlash) {
            EXPECT_TRUE(edge->object().activeInHierarchy());
            EXPECT_GT(edge->color.w, 0.2f);
            EXPECT_GT(edge->color.x, 0.9f) << "not red";
        }
        EXPECT_NE(bar.transform().localPosition(), rest) << "the bar did not shake";
        frames(40);
        for (const auto& edge : feedback->edgeFlash)
            EXPECT_FALSE(edge->object().activeInHierarchy());
        EXPECT_EQ(bar.transform().localPosition(), rest);
        clear(hazard);
        // The first case leaves an item of 10 on the ball. If it stayed, the second hit, with
        // subNum 10, could knock that one off and pop -10 instead of -8.
        for (Object* o : ctr->outers[1]->children())
            if (Food* f = o->get<Food>(); f && f->isByAdsorb) f->FoodFall();
    }
}

// Every pop is read whole on every screen shape, even over a lane at the road's edge or high
// over a grown ball: one at a narrow screen's side was cut by it, one over a big ball rose
// under the HUD's top row.
TEST_F(FeedbackTest, PopsStayWhollyOnScreenAndOutOfTheHud) {
    touchDown(gameView());
    frames(30); // rolling: the run view frames the road
    // The ball has to hold its place through 4 screen sizes, 3 hooks and 3 places of 50 frames
    // each, 1800 frames in all.
    ctr->object().parent()->get<engine::SplineFollower>()->speed = 0; // and never ends
    struct Hook {
        const char* name;
        std::function<void(Vec3)> pop;
    } hooks[] = {{"hit", [](Vec3 at) { Feedback::Hit(at, 128, {}); }},
                 {"gate", [](Vec3 at) { Feedback::Gate(at, "+120", true); }},
                 {"pool", [](Vec3 at) { Feedback::Pool(at, "+20", "SICK!", true); }}};
    // Past the road's edges, where a grown ball at the side of the lane reaches, and over the
    // middle of a big ball.
    const std::pair<const char*, Vec3> places[] = {
        {"left", {-4, 0, 0}}, {"right", {4, 0, 0}}, {"high", {0, 2, 0}}};
    const engine::Camera& camera = *engine::Camera::main(world.scene());
    // Screen rectangles (min x, min y, max x, max y), pixels.
    auto hudRects = [&] {
        std::vector<glm::vec4> rects;
        for (const char* name :
             {"LevelLabel", "MoneyCounter", "LevelProgress", NameCode::UISettingBtn}) {
            const Object* node = world.scene().find(name);
            if (!node || !node->activeInHierarchy()) continue;
            // A corner in pixels is the position plus the local corner times the scale: at x 100,
            // with a local minimum of -40 and a scale of 0.5, the left edge is 80.
            engine::UiRect r = node->get<engine::RectTransform>()->localRect();
            Vec3 at = node->transform().position(), scale = node->transform().lossyScale();
            rects.emplace_back(at.x + r.min.x * scale.x, at.y + r.min.y * scale.y,
                               at.x + r.max().x * scale.x, at.y + r.max().y * scale.y);
        }
        return rects;
    };
    for (auto [w, h] : {std::pair{540, 960}, {1080, 2400}, {720, 1280}, {1280, 720}}) {
        world.setScreenSize(w, h);
        // The HUD is measured after a frame at the new size, so that its layout can follow.
        frames(1);
        std::vector<glm::vec4> hud = hudRects();
        // hudRects() skips missing or hidden nodes, so a lower number would mean that the overlap
        // check ignores part of the HUD.
        ASSERT_EQ(hud.size(), 4u);
        for (const Hook& hook : hooks) {
            for (const auto& [where, offset] : places) {
                SCOPED_TRACE(fmt::format("{}x{} {} {}", w, h, hook.name, where));
                hook.pop(ctr->icePlayer->transform().position() + offset);
                int cut = 0, covered = 0, seen = 0;
                for (int frame = 0; frame < 50; ++frame) {
                    frames(1);
                    for (const auto& p : feedback->pops) {
                        if (!p || !p->object().activeSelf()) continue;
                        const engine::Transform& t = p->object().transform();
                        Vec3 centre = camera.worldToScreen(t.position());
                        // Projects a second point one unit to the camera's right; the difference
                        // in x is the number of pixels per world unit at this pop's depth.
                        float perUnit =
                            camera.worldToScreen(t.position() + camera.transform().right()).x -
                            centre.x;
                        // Bold letters are a little over half as wide as high.
                        float scale = std::abs(t.lossyScale().x);
                        // Estimated from the letter count at 0.6 of the size each: SICK! has 5
                        // letters, so half is 1.5 sizes and the whole box is 3 sizes wide.
                        float half =
                            0.3f * static_cast<float>(p->text.size()) * p->size * scale * perUnit;
                        float halfHigh = 0.4f * p->size * scale * perUnit;
                        glm::vec4 box(centre.x - half, centre.y - halfHigh, centre.x + half,
                                      centre.y + halfHigh);
                        ++seen;
                        if (box.x < 0 || box.z > static_cast<float>(w) || box.y < 0 ||
                            box.w > static_cast<float>(h))
                            ++cut;
                        // Two boxes overlap when each starts before the other ends on both axes;
                        // boxes that merely touch do not count.
                        for (glm::vec4 r : hud)
                            if (box.x < r.z && r.x < box.z && box.y < r.w && r.y < box.w) ++covered;
                    }
                }
                // Both counts below stay 0 if no pop ever shows, so this proves that something was
                // measured.
                EXPECT_GT(seen, 0) << "nothing popped";
                EXPECT_EQ(cut, 0) << "pop frames cut by the screen's edge";
                EXPECT_EQ(covered, 0) << "pop frames under the HUD";
            }
        }
    }
}

TEST(FeedbackAlone, HooksWithoutAnInstanceDoNothing) {
    // No fixture has built a world here. With a live instance the calls below would show nothing
    // about the case without one, where returning without a crash is the whole check.
    ASSERT_FALSE(Feedback::Instance());
    Feedback::Pickup(Vec3(0), engine::Vec4(1));
    Feedback::Gate(Vec3(0), "+1", true);
    Feedback::Pool(Vec3(0), "+20", "SICK!", true);
    Feedback::Hit(Vec3(0), 3, {});
    Feedback::Throw();
    Feedback::Rated(true);
    Feedback::Coin();
    Feedback::Click();
    Feedback::Upgrade();
}
