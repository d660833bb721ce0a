// Text the player must read on a phone: every HUD, panel, gate and world label against what
// stands behind it, at the 4.5:1 contrast of the accessibility guidelines; the settings toggles
// at 3:1; the cues the HUD shows.
#include "audio/Feedback.h"
#include "ball/PlayerController.h"
#include "content/LevelTheme.h"
#include "content/Palette.h"
#include "content/TrackPrefabs.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphics.h"
#include "support/GameFixture.h"
#include "track/Door.h"
#include "ui/GradeLabel.h"

#include <cmath>

using engine::Vec4;

namespace {

// Relative luminance: each sRGB channel is made linear, then weighted by how bright the eye finds
// it. The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, so a translucent
// colour has to be blended with `over` first.
float luminance(Vec4 srgb) {
    auto channel = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(srgb.x) + 0.7152f * channel(srgb.y) + 0.0722f * channel(srgb.z);
}

// `top` (straight alpha) over an opaque `below`.
Vec4 over(Vec4 top, Vec4 below) {
    // The top's alpha is the blend weight: white at 0.25 over black gives 0.25 grey. The result is
    // opaque, so it can serve as a background itself.
    return Vec4(glm::mix(glm::vec3(below), glm::vec3(top), top.w), 1);
}

// The argument order does not matter, as the lighter colour always goes on top of the fraction.
// The 0.05 keeps black from dividing by zero and caps the ratio at 1.05 / 0.05 = 21.
float contrast(Vec4 a, Vec4 b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class Readability : public GameFixture {
protected:
    void SetUp() override { start(); }
    engine::Object& ui(const char* path) {
        engine::Object* o = world.scene().find("UIRoot")->find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    Vec4 textColour(const char* path) { return ui(path).get<engine::Text>()->color; }
    Vec4 imageColour(const char* path) { return ui(path).get<engine::Image>()->color; }
};

} // namespace

// Checks the measuring helpers themselves, since the other tests here rest on them. Grey 0x767676
// has a luminance near 0.181, so against white it gives 1.05 / 0.231, about 4.54.
TEST(Contrast, KnownPairs) {
    EXPECT_NEAR(contrast(engine::rgb(0xffffff), engine::rgb(0x000000)), 21, 0.01);
    EXPECT_NEAR(contrast(engine::rgb(0xffffff), engine::rgb(0x767676)), 4.54, 0.02);
}

TEST_F(Readability, HudAndPanelTextStandsOutFromItsBackground) {
    // The card lies behind the title directly and behind the reward through the reward's own box,
    // so that box is blended over it below.
    const Vec4 panel = imageColour("VictoryShow/Card");
    struct Case {
        const char* text;
        Vec4 background;
    } cases[] = {
        {"LevelLabel/LevelText", imageColour("LevelLabel")},
        {"MoneyCounter/MoneyText", imageColour("MoneyCounter")},
        {"ThrowPrompt/Text", imageColour("ThrowPrompt")},
        {"FullCue/Text", imageColour("FullCue")},
        {"VictoryShow/Card/Title", panel},
        {"VictoryShow/Card/Reward/GetMoneyCount",
         over(imageColour("VictoryShow/Card/Reward"), panel)},
        {"VictoryShow/Card/NextButton/Text", imageColour("VictoryShow/Card/NextButton")},
        {"UpgradePanel/Scale_BtnMax/Text", imageColour("UpgradePanel/Scale_BtnMax")},
        {"UpgradePanel/Scale_Btn/Grade/Text", imageColour("UpgradePanel/Scale_Btn/Grade")},
        {"Process/Count", imageColour("Process/Count")},
        {"LevelProgress/From", imageColour("LevelProgress/From")},
        {"LevelProgress/To", imageColour("LevelProgress/To")},
    };
    for (const Case& c : cases) {
        // The contrast formula ignores alpha, so a ratio against a translucent background would
        // mean nothing; such a background fails before it is measured.
        ASSERT_EQ(c.background.w, 1) << c.text << ": its background lets the game through";
        EXPECT_GE(contrast(textColour(c.text), c.background), 4.5f) << c.text;
    }
    // The paths are built from the upgrade table, so a new upgrade is checked without touching
    // this test, provided its card is named after it with "_Btn".
    for (const EvolutionManager::Upgrade& u : EvolutionManager::Upgrades()) {
        std::string card = std::string("UpgradePanel/") + u.name + "_Btn";
        EXPECT_GE(contrast(textColour((card + "/Title").c_str()), imageColour(card.c_str())), 4.5f)
            << card;
    }
}

TEST_F(Readability, GateNumbersAndWordsReadOnTheirGlassOverTheRoad) {
    for (const Door::Kind& door : Door::Kinds()) {
        SCOPED_TRACE(door.name);
        LevelItem item;
        item.type = LevelItem::Type::Gate;
        item.kind = door.name;
        item.value = 1;
        item.label = "SIZE";
        engine::Object& gate = world.scene().instantiate(gateTemplate(item, 6), "gate");
        // The glass is translucent, so what the text really stands on is its colour blended with
        // the road behind it.
        Vec4 glass = over(gate.get<engine::MeshRenderer>()->materials()[0].colour, palette::road);
        for (const char* label : {"Number", "Label"}) {
            const engine::TextLabel& text = *gate.find(label)->get<engine::TextLabel>();
            EXPECT_GE(contrast(text.colour, glass), 4.5f) << label;
            EXPECT_GE(text.size, 0.45f) << label << ": too small to read on a phone";
        }
    }
}

// A label in the world stands on its halo wherever the camera puts it: over every theme's road,
// edge, ground and sky, its letters read at 4.5:1 against the halo over that.
TEST_F(Readability, WorldLabelsReadOnTheirHaloOverEveryThemesGroundAndSky) {
    // Collects labels from different sources with a name for the failure message. The pointers are
    // borrowed from live scene objects, so nothing here may be destroyed before the loop below.
    std::vector<std::pair<std::string, const engine::TextLabel*>> labels;
    engine::Object* go = world.scene().find("TipsText");
    ASSERT_TRUE(go) << "the first run's GO!";
    labels.emplace_back("GO!", go->get<engine::TextLabel>());
    const engine::TextLabel* rating = LevelMessage::Instance()->textPro.get();
    ASSERT_TRUE(rating);
    labels.emplace_back("rating", rating);
    for (const char* kind : {"RedCream", "GreenCream", "SickCream"}) {
        LevelItem item;
        item.type = LevelItem::Type::Pool;
        item.kind = kind;
        engine::Object& pool = world.scene().instantiate(poolTemplate(item), kind);
        labels.emplace_back(kind, pool.find("Mark/Number")->get<engine::TextLabel>());
    }
    // Pops are made through the same calls the game uses, covering both a gain and a loss, a
    // marked pool and a hit.
    Feedback::Gate(engine::Vec3(0), "+1", true);
    Feedback::Gate(engine::Vec3(0), "-1", false);
    Feedback::Pool(engine::Vec3(0), "+20", "SICK!", true);
    Feedback::Hit(engine::Vec3(0), 5, {});
    for (const auto& pop : Feedback::Instance()->pops)
        if (pop->object().activeSelf()) labels.emplace_back("pop " + pop->text, pop.get());
    // Two fixed labels, three pools and five active pops. A source that yielded nothing would
    // otherwise drop out of the contrast check unnoticed.
    ASSERT_EQ(labels.size(), 2u + 3u + 5u);

    for (const LevelTheme& theme : levelThemes()) {
        const Vec4 behind[] = {theme.road, theme.roadEdge, theme.ground, Vec4(theme.skyTop, 1),
                               Vec4(theme.skyBottom, 1)};
        // The halo may be translucent, so it is blended over each backdrop before the letters are
        // measured against it.
        for (const auto& [what, label] : labels)
            for (Vec4 b : behind)
                EXPECT_GE(contrast(label->colour, over(label->outline, b)), 4.5f)
                    << what << " on " << theme.name;
    }
}

// The sound and vibration toggles: the icon stands out on its disc, on and off alike, the disc
// hides the grass, and on and off differ in the disc's colour, not only in the icon.
TEST_F(Readability, SettingsTogglesStandOutAndReadOnOrOff) {
    for (const char* toggle :
         {"SettingBtn/S-On-OFFBack/S-On-OFF", "SettingBtn/V-On-OFFBack/V-On-OFF"}) {
        SCOPED_TRACE(toggle);
        engine::Object& icon = ui(toggle);
        // Reads the colour anew at each call, because a press changes it.
        auto disc = [&] { return icon.parent()->get<engine::Image>()->color; };
        Vec4 on = disc();
        std::string onSprite = icon.get<engine::Image>()->sprite;
        icon.get<engine::Button>()->onClick.invoke();
        Vec4 off = disc();
        for (Vec4 d : {on, off}) {
            EXPECT_EQ(d.w, 1) << "the grass shows through";
            EXPECT_GE(contrast(icon.get<engine::Image>()->color, d), 3.0f);
        }
        // Distance in RGB without alpha, where black to white is about 1.73; 0.3 asks for a clear
        // change of colour.
        EXPECT_GT(glm::distance(glm::vec3(on), glm::vec3(off)), 0.3f) << "on and off look alike";
        EXPECT_NE(icon.get<engine::Image>()->sprite, onSprite);
        // The second press proves that the toggle returns to its first look, and leaves the
        // setting as it was found.
        icon.get<engine::Button>()->onClick.invoke();
        EXPECT_EQ(disc(), on);
    }
}

TEST_F(Readability, CuesAndTheConeTargetFollowTheRunAndCardsShowTheirGrade) {
    engine::Object& prompt = ui("ThrowPrompt");
    engine::Object& full = ui("FullCue");
    EXPECT_FALSE(prompt.activeSelf());
    EXPECT_FALSE(full.activeSelf());
    touchDown(gameView());
    frames(2);
    PlayerController& ball = *PlayerController::Instance();
    // The cue switches exactly at capacity: equal counts show it, and one piece less hides it
    // again.
    ball.curAdsorbedFoodNum = ball.canAdsorbedFoodNum;
    frames(1);
    EXPECT_TRUE(full.activeSelf());
    ball.curAdsorbedFoodNum = ball.canAdsorbedFoodNum - 1;
    frames(1);
    EXPECT_FALSE(full.activeSelf());
    auto* ring =
        LevelMessage::Instance()->iceCreamT->find("AimTarget/HitZone")->get<engine::MeshRenderer>();
    EXPECT_FALSE(ring->enabled());
    // The finger stays down through the whole run, so the release further on happens in the throw
    // phase and is what hides the prompt and the target.
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    frames(1);
    EXPECT_TRUE(prompt.activeSelf());
    EXPECT_TRUE(ring->enabled()) << "the target on the cone";
    touchUp(gameView());
    frames(2);
    EXPECT_FALSE(prompt.activeSelf());
    EXPECT_FALSE(ring->enabled());

    // Stored grades are held to 1 through 5 for display: -4 reads as "Lv 1" and 99 as "Lv 5".
    struct Case {
        int stored;
        const char* shown;
    } cases[] = {{1, "Lv 1"}, {3, "Lv 3"}, {5, "Lv 5"}, {-4, "Lv 1"}, {99, "Lv 5"}};
    for (const Case& c : cases)
        EXPECT_EQ(GradeLabel::Format(c.stored), c.shown) << c.stored;
}
