/*
 * Drives a World through canvas layout, pointer input and draw-list building, and checks the
 * pixels, clicks and colours that come out. The fixture puts one canvas at the root of the scene,
 * and its helpers hang elements and buttons under it. Layout is read back from the draw list,
 * which is rebuilt on request, while input is queued first and handled when the world steps. Pixel
 * coordinates start at the bottom left, with y growing upwards.
 */
#include "platform/app/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Filled by aggregate initialisation, often by position, so reordering these fields would still
// compile but change the rows in the tests. Omitted fields give a 100x100 box centred in its
// parent.
struct Placement {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

class UiTest : public ::testing::Test {
protected:
    // The default screen size gives a canvas scale of 1, so canvas units and pixels agree until a
    // test resizes. Both parameters have defaults because TEST_F constructs the fixture without
    // arguments.
    explicit UiTest(int w = 1080, int h = 1920) : world_({.screenWidth = w, .screenHeight = h}) {
        Object& root = world_.scene().create("Canvas");
        root.add<RectTransform>();
        canvas_ = &root.add<Canvas>();
    }

    // Both anchors go to the same point, so the parent's size adds nothing and the size delta is
    // the element's full size. The Image makes the element drawable and able to catch pointers;
    // pass false to give it another graphic, such as Text.
    Object& element(Object& parent, const char* name, Placement p, bool image = true) {
        Object& o = world_.scene().create(name, &parent);
        auto& rect = o.add<RectTransform>();
        rect.setAnchors(p.anchor, p.anchor);
        rect.setPivot(p.pivot);
        rect.setSizeDelta(p.size);
        rect.setAnchoredPosition(p.position);
        if (image) o.add<Image>();
        return o;
    }
    Object& root() { return canvas_->object(); }

    // The listener keeps the raw pointer, so the counter must stay alive for as long as the button
    // can be clicked.
    Button& button(Object& parent, const char* name, Placement p, int* clicks) {
        auto& b = element(parent, name, p).add<Button>();
        b.onClick.add([clicks] { ++*clicks; });
        return b;
    }

    // The pixel box (x, y, w, h) the renderer is told to draw for an object.
    Vec4 box(const Object& o) {
        // Rebuilding on each call lets a box reflect layout changes without a world step.
        world_.ui().buildDrawList(list_);
        for (const auto& item : list_)
            if (item.object == &o) return {item.x, item.y, item.w, item.h};
        // A missing object fails the test without stopping it; the caller goes on with a zero box.
        ADD_FAILURE() << o.name() << " is not drawn";
        return {};
    }

    void touch(InputEvent::Kind kind, int finger, Vec2 at) {
        world_.input().push({kind, finger, Key::None, at});
        world_.step(1.0f / 60);
    }
    void tap(Vec2 down, Vec2 up, int finger = 0) {
        touch(InputEvent::Kind::TouchDown, finger, down);
        touch(InputEvent::Kind::TouchUp, finger, up);
        world_.step(1.0f / 60);
    }

    World world_;
    Canvas* canvas_ = nullptr;
    UiDrawList list_;
};

void expectBox(Vec4 actual, Vec4 expected) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01f) << "component " << i;
}

} // namespace

// A 200x100 box pinned 20 right / 40 down from the top-right corner, and a centred one.
TEST_F(UiTest, OverlayScalesFromThePortraitReference) {
    // Worked for 540x960: the scale is 540/1080 = 0.5. On the 1080x1920 canvas the corner box has
    // its right edge at 1080 - 20 = 1060 and its top at 1920 - 40 = 1880, so its bottom left is
    // (860, 1780); halving gives 430, 890, 100, 50.
    struct Case {
        int w, h;
        Vec2 canvas;
        Vec4 corner, centred;
    } cases[] = {
        {540, 960, {1080, 1920}, {430, 890, 100, 50}, {220, 455, 100, 50}},
        {1080, 1920, {1080, 1920}, {860, 1780, 200, 100}, {440, 910, 200, 100}},
        // Wide: height limits the scale (0.5625), the canvas gains width.
        {1920,
         1080,
         {3413.333f, 1920},
         {1796.25f, 1001.25f, 112.5f, 56.25f},
         {903.75f, 511.875f, 112.5f, 56.25f}},
    };
    Object& corner = element(root(), "corner", {{1, 1}, {1, 1}, {-20, -40}, {200, 100}});
    Object& centred = element(root(), "centred", {.size = {200, 100}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        world_.setScreenSize(c.w, c.h);
        EXPECT_NEAR(root().get<RectTransform>()->rectSize().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(root().get<RectTransform>()->rectSize().y, c.canvas.y, 0.01f);
        expectBox(box(corner), c.corner);
        expectBox(box(centred), c.centred);
        // The anchored position is kept through the resize.
        EXPECT_EQ(corner.get<RectTransform>()->anchoredPosition(), Vec2(-20, -40));
    }
}

TEST_F(UiTest, AnchorsPivotAndParentRectangle) {
    // A panel stretched over the canvas with insets; children are placed in its rectangle.
    Object& panel = element(root(), "panel", {});
    // The arguments are the left, bottom, right and top insets: 1080 - 40 - 60 = 980 wide and 1920
    // - 100 - 200 = 1620 high.
    panel.get<RectTransform>()->stretch(40, 100, 60, 200); // panel box (40,100)-(1020,1720)
    EXPECT_EQ(panel.get<RectTransform>()->rectSize(), Vec2(980, 1620));
    expectBox(box(panel), {40, 100, 980, 1620});

    // The pivot is the point of the child that lands on anchor plus position. For top-centre the
    // anchor is (530, 1720), the position moves it to (530, 1710), and a 300x80 box hanging from
    // its top middle starts at (530 - 150, 1710 - 80) = (380, 1630).
    struct Case {
        const char* name;
        Placement p;
        Vec4 expected;
    } cases[] = {
        {"bottom-left", {{0, 0}, {0, 0}, {10, 20}, {100, 50}}, {50, 120, 100, 50}},
        {"top-centre", {{0.5f, 1}, {0.5f, 1}, {0, -10}, {300, 80}}, {380, 1630, 300, 80}},
        {"right, pivot left", {{1, 0.5f}, {0, 0.5f}, {-100, 0}, {100, 100}}, {920, 860, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBox(box(element(panel, c.name, c.p)), c.expected);
    }

    // Resizing the parent keeps each child's anchored position: the top child follows the top.
    Object& top = *panel.find("top-centre");
    // The top inset grows from 200 to 400, so the panel's top drops to 1520 and the child's bottom
    // to 1520 - 10 - 80 = 1430.
    panel.get<RectTransform>()->stretch(40, 100, 60, 400);
    EXPECT_EQ(top.get<RectTransform>()->anchoredPosition(), Vec2(0, -10));
    expectBox(box(top), {380, 1430, 300, 80});
}

TEST_F(UiTest, ScaleAndMovesOfTheTransformCarryToChildren) {
    Object& panel = element(root(), "panel", {.size = {400, 400}});
    Object& child = element(panel, "child", {.position = {100, 0}});
    expectBox(box(child), {590, 910, 100, 100});

    panel.transform().setLocalScale({0.5f, 0.5f, 1}); // about the panel's pivot (the centre)
    // The scale halves the child's offset of 100 as well as its size, so its centre is at 540 + 50
    // = 590 and its left edge at 590 - 25 = 565.
    expectBox(box(child), {565, 935, 50, 50});
    expectBox(box(panel), {440, 860, 200, 200});

    // Overlay world positions are screen pixels: moving by world position lands in pixels.
    child.transform().setPosition({100, 200, 0});
    expectBox(box(child), {75, 175, 50, 50});
    // (pixel - panel centre) / panel scale
    EXPECT_EQ(child.get<RectTransform>()->anchoredPosition(), Vec2(-880, -1520));
}

TEST_F(UiTest, PointerOverUiPerPointer) {
    int clicks = 0;
    button(root(), "button", {.size = {200, 100}}, &clicks); // pixels (440,910)-(640,1010)
    EventSystem& events = world_.events();

    touch(InputEvent::Kind::TouchDown, 3, {500, 950});
    EXPECT_TRUE(events.isPointerOverUI(3));
    EXPECT_FALSE(events.isPointerOverUI(4)) << "a finger that is not down";
    touch(InputEvent::Kind::TouchMove, 3, {700, 950});
    EXPECT_FALSE(events.isPointerOverUI(3)) << "beside the button";

    world_.input().push({InputEvent::Kind::MouseMove, 0, Key::None, {639, 1009}});
    world_.step(1.0f / 60);
    EXPECT_TRUE(events.isPointerOverUI(EventSystem::kMousePointer));

    // Labels are not raycast targets unless asked.
    Object& label = element(root(), "label", {.position = {0, 500}}, false);
    label.add<Text>().text = "Level 1";
    world_.input().push({InputEvent::Kind::MouseMove, 0, Key::None, {540, 1460}});
    world_.step(1.0f / 60);
    EXPECT_FALSE(events.isPointerOverUI(EventSystem::kMousePointer));
    // No step follows this change, so the query has to read the flag when asked and not reuse the
    // last frame's result.
    label.get<Text>()->raycastTarget = true;
    EXPECT_TRUE(events.isPointerOverUI(EventSystem::kMousePointer));
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int clicksA = 0, clicksB = 0;
    button(root(), "A", {.position = {-200, 0}}, &clicksA); // centre pixel (340, 960)
    button(root(), "B", {.position = {200, 0}}, &clicksB);  // centre pixel (740, 960)
    const Vec2 a{340, 960}, b{740, 960}, nowhere{540, 400};

    struct Case {
        const char* what;
        Vec2 down, up;
        int a, b;
    } cases[] = {
        {"on A", a, a, 1, 0},
        {"A to B", a, b, 0, 0},
        {"B to A", b, a, 0, 0},
        {"beside, onto B", nowhere, b, 0, 0},
        {"A, off and back", a, a, 1, 0},
        {"on B", b, b, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicksA = clicksB = 0;
        tap(c.down, c.up);
        EXPECT_EQ(clicksA, c.a);
        EXPECT_EQ(clicksB, c.b);
    }

    // The mouse clicks the same way; a finger emulated from it does not click twice.
    clicksA = 0;
    world_.input().setMouseAsTouch(true);
    world_.input().push({InputEvent::Kind::MouseDown, 0, Key::None, a});
    world_.step(1.0f / 60);
    world_.input().push({InputEvent::Kind::MouseUp, 0, Key::None, a});
    world_.step(1.0f / 60);
    // An extra frame gives a second click from the emulated finger time to show up before the
    // count is checked.
    world_.step(1.0f / 60);
    EXPECT_EQ(clicksA, 1);
    world_.input().setMouseAsTouch(false);
    // Press and release arrive within one frame and still have to count as a click. The counter is
    // not reset, so the total becomes 2.
    world_.input().push({InputEvent::Kind::MouseDown, 0, Key::None, a});
    world_.input().push({InputEvent::Kind::MouseUp, 0, Key::None, a});
    world_.step(1.0f / 60);
    EXPECT_EQ(clicksA, 2);
}

TEST_F(UiTest, NonInteractableButtonIgnoresPressesAndLooksDisabled) {
    int clicks = 0;
    Button& b = button(root(), "button", {}, &clicks);
    b.object().get<Image>()->color = {1, 0, 0, 1};
    b.interactable = false;
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 0);
    world_.ui().buildDrawList(list_);
    ASSERT_EQ(list_.size(), 1u);
    // The image's colour is multiplied by a disabled tint: red 1 becomes 0.78 and alpha 1 becomes
    // 0.5.
    EXPECT_EQ(list_[0].color, Vec4(0.78f, 0, 0, 0.5f));

    // Becoming interactable between press and release does not turn the press into a click.
    touch(InputEvent::Kind::TouchDown, 0, {540, 960});
    b.interactable = true;
    touch(InputEvent::Kind::TouchUp, 0, {540, 960});
    EXPECT_EQ(clicks, 0);
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PanelsOnTopBlockAndHiddenOnesAreNotHit) {
    int clicks = 0;
    button(root(), "button", {}, &clicks);
    // The panel has no Button, yet its Image takes the press instead of letting it through.
    Object& panel = element(root(), "panel", {.size = {600, 600}}); // drawn after: on top
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 0) << "the panel covers the button";

    panel.setActive(false);
    touch(InputEvent::Kind::TouchDown, 0, {800, 960}); // inside the hidden panel only
    EXPECT_FALSE(world_.events().isPointerOverUI(0));
    touch(InputEvent::Kind::TouchUp, 0, {800, 960});
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 1);

    canvas_->object().setActive(false);
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 1) << "an inactive canvas is not hit";
}

TEST_F(UiTest, DrawListInHierarchyOrderWithKinds) {
    Object& bar = element(root(), "bar", {.size = {400, 40}});
    bar.get<Image>()->fillAmount = 0.25f;
    bar.get<Image>()->cornerRadius = 20;
    Object& icon = element(bar, "icon", {});
    icon.get<Image>()->sprite = "coin";
    Object& label = element(root(), "label", {}, false);
    auto& text = label.add<Text>();
    text.text = "+400";
    text.bold = true;
    canvas_->alpha = 0.5f;
    world_.setScreenSize(540, 960);

    world_.ui().buildDrawList(list_);
    // Depth first: bar, its child icon, then bar's sibling label. The canvas root has no graphic
    // and adds no item.
    ASSERT_EQ(list_.size(), 3u);
    EXPECT_EQ(list_[0].object, &bar);
    EXPECT_EQ(list_[0].kind, UiDrawKind::RoundedRect);
    EXPECT_FLOAT_EQ(list_[0].cornerRadius, 10); // pixels at scale 0.5
    // A fraction of the bar, so unlike the radius it does not scale with the screen.
    EXPECT_FLOAT_EQ(list_[0].fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(list_[0].color.w, 0.5f);
    EXPECT_EQ(list_[1].kind, UiDrawKind::Sprite);
    EXPECT_EQ(list_[1].sprite, "coin");
    EXPECT_EQ(list_[2].kind, UiDrawKind::Text);
    EXPECT_EQ(list_[2].text, "+400");
    // In pixels too: at scale 0.5 this corresponds to a default size of 40 canvas units.
    EXPECT_FLOAT_EQ(list_[2].fontSize, 20);
    EXPECT_TRUE(list_[2].bold);
}
