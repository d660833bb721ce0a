/*
 * Checks how UIManager registers and looks up panels by class, and how the bulk scale and colour
 * calls of a panel treat its images and texts. The Panels fixture builds a UI tree through a
 * callback inside instantiate, and the tests then query it through static UIManager calls. BulkOps
 * reuses that fixture without a manager, keeps pointers into the tree and steps the world by hand
 * for the tweens. Those pointers are borrowed from the fixture's world, so they are usable once
 * SetUp has built the tree.
 */
#include "../persistence/LogCapture.h"
#include "platform/app/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

using engine::Object;
using engine::Vec3;

namespace {

// Empty on purpose: the lookup goes by class, so distinct types are enough. Unused is never put in
// a tree, which makes it the missing panel.
struct ResPanel : BaseUIManager {};
struct SettingPanel : BaseUIManager {};
struct Unused : BaseUIManager {};

class Panels : public ::testing::Test {
protected:
    // A UI root built as a template, so registration sees the whole tree at creation.
    Object& root(const std::function<void(Object&)>& panels, bool manager = true) {
        return world.scene().instantiate(
            [&](Object& r) {
                r.add<engine::Canvas>();
                // The root has no children at this point, so a manager that searched the tree
                // right at this call would find no panels.
                if (manager) r.add<UIManager>();
                panels(r);
            },
            "UIRoot");
    }
    static Object& child(Object& parent, const char* name) {
        return parent.scene().create(name, &parent);
    }

    engine::World world;
};

} // namespace

TEST_F(Panels, RegistryFindsPanelsByClassNameInactiveOnesIncluded) {
    root([](Object& r) {
        child(r, "Money").add<ResPanel>();
        Object& hidden = child(r, "Settings");
        hidden.add<SettingPanel>();
        hidden.setActive(false);
    });
    ASSERT_NE(UIManager::GetPanel<ResPanel>(), nullptr);
    SettingPanel* settings = UIManager::GetPanel<SettingPanel>();
    ASSERT_NE(settings, nullptr);
    // No ShowPanel call has run yet. From here on the flag and the object's active state must
    // change together.
    EXPECT_FALSE(settings->ShowIng);
    UIManager::ShowPanel<SettingPanel>();
    EXPECT_TRUE(settings->object().activeSelf());
    EXPECT_TRUE(settings->ShowIng);
    UIManager::HidePanel<SettingPanel>();
    EXPECT_FALSE(settings->object().activeSelf());
    EXPECT_FALSE(settings->ShowIng);
}

TEST_F(Panels, MissingPanelIsReportedByName) {
    LogCapture log;
    root([](Object& r) { child(r, "Money").add<ResPanel>(); });
    EXPECT_EQ(UIManager::GetPanel<Unused>(), nullptr);
    UIManager::ShowPanel<Unused>(); // reported, nothing happens
    // Stops the test before back() is called on an empty container.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("Unused"), std::string::npos);
}

TEST_F(Panels, DuplicatePanelClassIsReportedAndTheRestStillRegister) {
    LogCapture log;
    ResPanel* first = nullptr;
    root([&](Object& r) {
        first = &child(r, "Money").add<ResPanel>();
        child(r, "MoneyAgain").add<ResPanel>();
        child(r, "Settings").add<SettingPanel>();
    });
    // The first panel in creation order keeps the slot; the later one does not replace it.
    EXPECT_EQ(UIManager::GetPanel<ResPanel>(), first);
    EXPECT_NE(UIManager::GetPanel<SettingPanel>(), nullptr);
    // Exactly one line: the duplicate is reported once, and neither the lookups nor the panel
    // after it add another.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("ResPanel"), std::string::npos);
    EXPECT_NE(log.lines[0].find("MoneyAgain"), std::string::npos);
}

namespace {

// A panel with a button image named "SettingBtn", a text of the same name, and an image and a
// text on an inactive child. No UI manager: the panel alone, stepped frame by frame.
class BulkOps : public Panels {
protected:
    void SetUp() override {
        root(
            [this](Object& r) {
                Object& p = child(r, "Panel");
                panel = &p.add<SettingPanel>();
                // Image and text are siblings with the same name, so an except name has to spare
                // both, not just the first match.
                button = &child(p, "SettingBtn").add<engine::Image>();
                buttonText = &child(p, "SettingBtn").add<engine::Text>();
                Object& hidden = child(p, "Sound");
                icon = &hidden.add<engine::Image>();
                // Label itself stays active but sits under an inactive parent, so collecting it
                // means descending through inactive objects.
                label = &child(hidden, "Label").add<engine::Text>();
                hidden.setActive(false);
            },
            false);
    }
    SettingPanel* panel = nullptr;
    engine::Image* button = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* label = nullptr;
};

} // namespace

TEST_F(BulkOps, ListsHoldInactiveChildrenInHierarchyOrder) {
    ASSERT_EQ(panel->imagelist.size(), 2u);
    EXPECT_EQ(panel->imagelist[0].get(), button);
    EXPECT_EQ(panel->imagelist[1].get(), icon);
    ASSERT_EQ(panel->textlist.size(), 2u);
    // SettingBtn was created before Sound, so its text comes first and Label is at index 1.
    EXPECT_EQ(panel->textlist[1].get(), label);
}

TEST_F(BulkOps, ScaleAndColourSkipOnlyTheExceptName) {
    struct Case {
        const char* except;
        // The name match is case-sensitive: "settingbtn" spares nothing, just like null.
        bool buttonKept;
    } cases[] = {{"SettingBtn", true}, {"settingbtn", false}, {nullptr, false}};
    for (const auto& c : cases) {
        for (engine::Graphic* g :
             std::initializer_list<engine::Graphic*>{button, buttonText, icon, label}) {
            // Each case starts from scale 1 and white. Without this reset, icon and label would
            // still be at scale 0 from the previous case and pass even if the calls did nothing.
            g->transform().setLocalScale(Vec3(1));
            g->color = engine::Vec4(1);
        }
        panel->UIToScale(Vec3(0), c.except);
        panel->UIToColor({1, 0, 0, 1}, c.except);
        const char* what = c.except ? c.except : "null";
        Vec3 keptScale = c.buttonKept ? Vec3(1) : Vec3(0);
        EXPECT_EQ(button->transform().localScale(), keptScale) << what;
        EXPECT_EQ(buttonText->transform().localScale(), keptScale) << what;
        // Green alone tells the outcomes apart: white has 1 and the red paint has 0, while red is
        // 1 in both.
        EXPECT_EQ(button->color.y, c.buttonKept ? 1.0f : 0.0f) << what;
        EXPECT_EQ(icon->transform().localScale(), Vec3(0)) << what;
        EXPECT_EQ(label->transform().localScale(), Vec3(0)) << what;
        EXPECT_EQ(label->color, engine::Vec4(1, 0, 0, 1)) << what;
    }
}

TEST_F(BulkOps, TweensRunOnUnscaledTime) {
    // Scaled time now stands still, so a tween driven by it would never finish.
    world.scene().time().scale = 0;
    bool done = false;
    panel->UIToScaleTween(Vec3(2), 0.5f, "SettingBtn", [&] { done = true; });
    panel->UIToColorTween({0, 0, 1, 1}, 0.5f, "SettingBtn");
    // 30 steps of 1/60 s make up the 0.5 s that both tweens last.
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60);
    EXPECT_TRUE(done);
    EXPECT_NEAR(icon->transform().localScale().x, 2, 1e-4f);
    EXPECT_NEAR(label->color.z, 1, 1e-4f);
    EXPECT_NEAR(label->color.x, 0, 1e-4f);
    EXPECT_EQ(button->transform().localScale(), Vec3(1));
}
