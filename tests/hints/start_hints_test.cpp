// The first run's two start hints on every screen shape: "TAP TO START" while the level waits,
// the arrow's "GO!" once the ball rolls; neither is drawn over the other, and "GO!" grows to a
// readable size before the ball reaches its arrow.
#include "ball/PlayerController.h"
#include "content/LevelFile.h"
#include "core/State.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Cameras.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Ui.h"
#include "run/FinaleFraming.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"
#include "track/Door.h"

#include <algorithm>
#include <cctype>
#include <optional>

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// x, y of the lower-left corner, width, height; screen pixels.
bool overlap(Vec4 a, Vec4 b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

class StartHints : public GameFixture {
protected:
    // Both are found while they show (the first run of a fresh store).
    void findHints() {
        arrow_ = world.scene().find("ArrowMark");
        go_ = world.scene().find("TipsText");
        ASSERT_TRUE(arrow_ && go_);
    }
    engine::Object& go() { return *go_; }
    engine::Object& arrow() { return *arrow_; }
    engine::Object *arrow_ = nullptr, *go_ = nullptr;
    // Where the UI object `name` under `parent` is drawn; zero size when it is not drawn.
    Vec4 drawnBox(const char* parent, const char* name) {
        engine::UiDrawList list;
        world.ui().buildDrawList(list);
        for (const auto& item : list)
            if (item.object && item.object->name() == name && item.object->parent() &&
                item.object->parent()->name() == parent)
                return {item.x, item.y, item.w, item.h};
        return {};
    }
    // From the ball's edge to the arrow's upright axis, on the ground plane.
    float ballGapToArrow() {
        const engine::Transform& ball = PlayerController::Instance()->transform();
        Vec3 d = arrow().transform().position() - ball.position();
        return glm::length(engine::Vec2(d.x, d.z)) - 0.5f * ball.lossyScale().x;
    }
    Vec4 tapBox() { return drawnBox("TapToStart", "Pill"); }
    // A box round the drawn "GO!" (its widest letters), or zero size while it is not drawn.
    Vec4 goBox() { return labelBox(go()); }
    // A box round a drawn world label, or zero size while it is not drawn.
    Vec4 labelBox(engine::Object& o) {
        const auto& label = *o.get<engine::TextLabel>();
        float size = label.size * o.transform().lossyScale().x;
        if (!o.activeInHierarchy() || size <= 0) return {};
        engine::Camera& camera = *world.scene().service<engine::Cameras>()->main();
        const engine::Transform& eye = camera.transform();
        Vec3 at = o.transform().position();
        Vec3 half = eye.right() * (FinaleFraming::LabelWidth(label.text, size) / 2);
        Vec3 up = eye.up() * (size / 2);
        Vec2 lo(1e9f), hi(-1e9f);
        for (Vec3 corner : {at - half - up, at + half - up, at - half + up, at + half + up}) {
            Vec3 s = camera.worldToScreen(corner);
            lo = glm::min(lo, Vec2(s));
            hi = glm::max(hi, Vec2(s));
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

struct Shape {
    const char* what;
    int width, height;
    float bend; // sideways offset of the track's middle point: a bent start brings the arrow near
};

class StartHintsOn : public StartHints, public ::testing::WithParamInterface<Shape> {};

TEST_P(StartHintsOn, TapTextAndGoNeverCoverEachOtherAndGoGetsReadable) {
    const Shape& shape = GetParam();
    world.setScreenSize(shape.width, shape.height);
    LevelData level = testLevel();
    level.trackPoints[1].x = shape.bend;
    start({level});
    findHints();
    for (int frame = 0; frame < 90; ++frame) { // the first frames and a bob and more
        SCOPED_TRACE(frame);
        Vec4 tap = tapBox();
        ASSERT_GT(tap.z, 0) << "the tap hint is not drawn";
        EXPECT_FALSE(overlap(tap, goBox()));
        frames(1);
    }
    touchDown(gameView());
    float tallest = 0, gap = 0, lastShownGap = 0;
    for (int frame = 0; frame < 300 && arrow().activeSelf(); ++frame) {
        lastShownGap = gap;
        frames(1);
        gap = ballGapToArrow();
        if (arrow().activeSelf()) tallest = std::max(tallest, goBox().w);
        EXPECT_EQ(tapBox().z, 0) << "the tap hint outlived the press";
    }
    EXPECT_FALSE(arrow().activeSelf()) << "the ball never reached the arrow";
    // The arrow goes as the ball's edge comes under its head (0.38 round its axis), within a
    // frame or two of travel, whichever way it has turned.
    EXPECT_LE(gap, 0.38f) << "the arrow went before the ball reached it";
    EXPECT_GT(lastShownGap, 0.38f - 0.2f) << "the arrow stayed after the ball reached it";
    EXPECT_GT(tallest, 0.04f * static_cast<float>(shape.height)) << "\"GO!\" stayed too small";
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartHintsOn,
                         ::testing::Values(Shape{"portrait_9_16", 1080, 1920, 0},
                                           Shape{"portrait_9_19_5", 1080, 2340, 0},
                                           Shape{"portrait_9_21", 1080, 2520, 0},
                                           Shape{"landscape_16_9", 1920, 1080, 0},
                                           Shape{"bent_start", 1080, 1920, 6}),
                         [](const auto& info) { return std::string(info.param.what); });

// A press on a button (the settings, an upgrade) does not start the run, so the hints that say
// how to start it stay; the press on the game that starts it hides them.
TEST_F(StartHints, OnlyThePressThatStartsTheRunHidesTheHints) {
    start();
    Vec4 gear = drawnBox("UIRoot", "SettingBtn");
    ASSERT_GT(gear.z, 0);
    Vec2 onGear(gear.x + gear.z / 2, gear.y + gear.w / 2);
    touchDown(onGear);
    frames(1);
    touchUp(onGear);
    frames(1);
    EXPECT_EQ(State::gameState, GameState::Ready);
    EXPECT_GT(tapBox().z, 0) << "the tap hint went with a press on the settings";
    EXPECT_GT(drawnBox("FingerTips", "Hand").z, 0) << "the steering hint went too";
    touchDown(gameView());
    frames(1);
    EXPECT_EQ(State::gameState, GameState::Playing);
    EXPECT_EQ(tapBox().z, 0);
    EXPECT_EQ(drawnBox("FingerTips", "Hand").z, 0);
}

} // namespace

namespace {

// The shipped levels' start screens: the tap hint leaves every gate label big enough to read
// (the first gates') uncovered, on the usual screen shapes.
class TapHintOnShippedLevels
    : public StartHints,
      public ::testing::WithParamInterface<std::tuple<Shape, std::string>> {};

TEST_P(TapHintOnShippedLevels, LeavesTheReadableGateLabelsClear) {
    const Shape& shape = std::get<0>(GetParam());
    const std::string& file = std::get<1>(GetParam());
    std::vector<std::string> errors;
    std::optional<LevelData> level = loadLevel(shippedLevelFolder() + "/" + file, errors);
    ASSERT_TRUE(level) << file;
    world.setScreenSize(shape.width, shape.height);
    start({*level});
    frames(1);
    Vec4 tap = tapBox();
    ASSERT_GT(tap.z, 0) << "the tap hint is not drawn";
    int gates = 0, labels = 0;
    world.scene().visitAll(false, [&](engine::Object& o) {
        gates += o.get<Door>() != nullptr;
        if ((o.name() != "Number" && o.name() != "Label") || !o.parent() ||
            !o.parent()->get<Door>())
            return true;
        ++labels;
        Vec4 box = labelBox(o);
        if (box.w < 0.015f * static_cast<float>(shape.height)) return true; // too far to read
        EXPECT_FALSE(overlap(tap, box)) << o.get<engine::TextLabel>()->text << " at " << box.y;
        return true;
    });
    if (gates == 0) GTEST_SKIP() << file << " has no gate";
    // Some levels show their gates' labels only from afar at the start; none found at all
    // would mean the search above no longer finds them.
    EXPECT_GT(labels, 0) << file << ": no gate label found";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TapHintOnShippedLevels,
    ::testing::Combine(::testing::Values(Shape{"portrait_9_16", 1080, 1920, 0},
                                         Shape{"portrait_9_19_5", 1080, 2340, 0},
                                         Shape{"portrait_9_21", 1080, 2520, 0},
                                         Shape{"landscape_16_9", 1920, 1080, 0}),
                       ::testing::ValuesIn(shippedLevelFiles())),
    [](const auto& info) {
        std::string file = std::get<1>(info.param);
        std::string name =
            std::string(std::get<0>(info.param).what) + "_" + file.substr(0, file.find('.'));
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

} // namespace
