#include "content/Hud.h"

#include "audio/Feedback.h"
#include "content/Palette.h"
#include "content/UiArtPack.h"
#include "content/UiBuild.h"
#include "content/UiPulse.h"
#include "core/NameCode.h"
#include "economy/ResManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "ui/FitText.h"
#include "ui/HudCues.h"
#include "ui/LevelProgress.h"
#include "ui/StoreNotice.h"
#include "ui/UIManager.h"

using engine::Object;
using engine::Vec2;
using engine::Vec4;

namespace {

constexpr Vec4 kDim{0.16f, 0.1f, 0.26f, 0.55f};
constexpr Vec4 kBarTrack = engine::rgb(0x6b4f8f, 0.35f);
constexpr Vec4 kBarFill = engine::rgb(0xff7eb6);
constexpr Vec4 kTear = engine::rgb(0x7cc4ff);
constexpr Vec4 kPill = palette::hudPill;
constexpr Vec4 kProgressTrack = engine::rgb(0x8a7aa8);
constexpr Vec4 kFlash = engine::rgb(0xff2a3d, 0);
constexpr float kFlashWidth = 56;

// Returns the node, not the text component, so the caller can wrap it in fitted() or fetch the
// Text from it.
Object& label(Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
              const std::string& value, float fontSize, Vec4 colour) {
    Object& o = uibuild::node(parent, name, anchor, position, size);
    uibuild::text(o, value, fontSize, colour);
    return o;
}

// A number the game writes, however long it grows, stays inside its pill.
Object& fitted(Object& label) {
    // Keeps a pointer to the shared art pack's font, not a copy, so that pack must outlive the
    // label.
    label.add<FitText>().font = &gameUiArt().font;
    return label;
}

void buildMoneyCounter(Object& root, UIManager& ui) {
    // Anchor and pivot are both the top right corner, so the position is a plain inset: 40 from
    // the right, 70 from the top. The level label does the same from the left.
    Object& pill = uibuild::node(root, "MoneyCounter", {1, 1}, {-40, -70}, {340, 104}, {1, 1});
    uibuild::image(pill, kPill, 52).raycastTarget = false;
    // The coin covers 8 to 104 from the pill's left edge, and the number's box starts at 170 + 50
    // - 105 = 115. Widening either one uses up those 11 units.
    Object& icon = uibuild::node(pill, "MoneyEndPos", {0, 0.5f}, {56, 0}, {96, 96});
    uibuild::image(icon, palette::coin, 0, "coin").raycastTarget = false;
    // Right of the coin, never under it.
    Object& count = fitted(
        label(pill, "MoneyText", {0.5f, 0.5f}, {50, 0}, {210, 80}, "0", 60, palette::textLight));
    ui.UIMoneyEndPos = icon;
    ui.moneyText = count.get<engine::Text>();
}

void buildLevelBar(Object& root, UIManager& ui) {
    Object& level = uibuild::node(root, "LevelLabel", {0, 1}, {40, -70}, {330, 104}, {0, 1});
    uibuild::image(level, kPill, 52).raycastTarget = false;
    Object& text = fitted(label(level, "LevelText", {0.5f, 0.5f}, {0, 0}, {300, 80}, "Level 1", 58,
                                palette::textLight));
    ui.levelText = text.get<engine::Text>();

    // The container is what the run shows and hides; the fill is the bar itself. It sits at the
    // bottom, over the road already rolled, so the top of the screen shows the gates ahead.
    Object& bar = uibuild::node(root, NameCode::UIProcess, {0.5f, 0}, {0, 150}, {640, 56});
    uibuild::image(bar, kBarTrack, 28).raycastTarget = false;
    Object& fill = uibuild::node(bar, "Fill", {0.5f, 0.5f}, {0, 0}, {624, 40});
    auto& fillImage = uibuild::image(fill, kBarFill, 20);
    fillImage.raycastTarget = false;
    fillImage.fillAmount = 0;
    Object& icon = uibuild::node(bar, "Icon", {0, 0.5f}, {-10, 0}, {96, 96});
    uibuild::image(icon, palette::vanilla, 0, "heart").raycastTarget = false;
    // What is carried against what fits, on a pill of its own past the bar's end (the pill and
    // its text on one node: the HUD lays out every frame).
    Object& count = uibuild::node(bar, "Count", {1, 0.5f}, {14, 0}, {190, 72}, {0, 0.5f});
    uibuild::image(count, kPill, 36).raycastTarget = false;
    ui.progress = &fillImage;
    ui.progressCount = &uibuild::text(fitted(count), "0/0", 46, palette::textLight);
    bar.setActive(false);
}

// A number on a disc, one node.
Object& badge(Object& parent, const char* name, Vec2 anchor, float x, Vec4 colour,
              Vec4 textColour) {
    Object& o = uibuild::node(parent, name, anchor, {x, 0}, {84, 84});
    uibuild::image(o, colour, 42).raycastTarget = false;
    uibuild::text(fitted(o), "1", 46, textColour);
    return o;
}

// Start to finish in the top row, just after the level label (the middle of a phone's row): the
// ball's place on the road, this level's number where it starts and the next one's at the
// girl. The bar is its own dark pill, the numbers sit on its ends. A row lower it hid a band of
// the road's far end, and in the middle of a wide screen's row the girl as the ball nears her.
void buildLevelProgress(Object& root) {
    auto& progress = root.add<LevelProgress>();
    Object& bar = uibuild::node(root, "LevelProgress", {0, 1}, {527, -122}, {170, 48});
    uibuild::image(bar, kPill, 24).raycastTarget = false;
    constexpr float kTrack = 122;
    Object& track = uibuild::node(bar, "Track", {0.5f, 0.5f}, {0, 0}, {kTrack, 22});
    uibuild::image(track, kProgressTrack, 11).raycastTarget = false;
    Object& fill = uibuild::node(track, "Fill", {0.5f, 0.5f}, {0, 0}, {kTrack, 22});
    auto& fillImage = uibuild::image(fill, palette::coin, 11);
    fillImage.raycastTarget = false;
    fillImage.fillAmount = 0;
    Object& ball = uibuild::node(track, "Ball", {0, 0.5f}, {0, 0}, {40, 40});
    uibuild::image(ball, kBarFill, 20).raycastTarget = false;
    Object& from = badge(bar, "From", {0, 0.5f}, -20, palette::buttonGreen, palette::textLight);
    Object& to = badge(bar, "To", {1, 0.5f}, 20, palette::panel, palette::textDark);
    progress.bar = bar;
    progress.fill = &fillImage;
    progress.marker = ball;
    progress.span = kTrack;
    progress.fromText = from.get<engine::Text>();
    progress.toText = to.get<engine::Text>();
}

// Red along the screen's edges, shown by the feedback for a moment on each hit; each edge is
// its own node, hidden between hits, so the HUD's layout never walks them.
void buildHitFlash(Object& root) {
    struct Edge {
        Vec2 anchorMin, anchorMax, pivot, size;
    } edges[] = {{{0, 0}, {0, 1}, {0, 0.5f}, {kFlashWidth, 0}},
                 {{1, 0}, {1, 1}, {1, 0.5f}, {kFlashWidth, 0}},
                 {{0, 0}, {1, 0}, {0.5f, 0}, {0, kFlashWidth}},
                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, kFlashWidth}}};
    for (size_t i = 0; i < std::size(edges); ++i) {
        const Edge& e = edges[i];
        Object& o = uibuild::node(root, kHitFlashEdges[i], {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& rect = *o.get<engine::RectTransform>();
        rect.setAnchors(e.anchorMin, e.anchorMax);
        rect.setPivot(e.pivot);
        rect.setSizeDelta(e.size);
        rect.setAnchoredPosition({0, 0});
        uibuild::image(o, kFlash).raycastTarget = false;
        o.setActive(false);
    }
}

Object& cue(Object& root, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& value, float fontSize, Vec4 colour) {
    Object& pill = uibuild::node(root, name, anchor, position, size);
    uibuild::image(pill, palette::hudPill, size.y / 2).raycastTarget = false;
    // The text box is inset by 30 by 20 in total, so a 720 by 130 pill leaves 690 by 110 for the
    // words.
    label(pill, "Text", {0.5f, 0.5f}, {0, 0}, size - Vec2(30, 20), value, fontSize, colour);
    pill.add<UiPulse>().peakScale = 1.08f;
    pill.setActive(false);
    return pill;
}

// Below the settings button, above the track ahead.
void buildStoreNotice(Object& root) {
    Object& pill = uibuild::node(root, "StoreNotice", {0.5f, 1}, {0, -440}, {900, 150});
    uibuild::image(pill, palette::hudPill, 40).raycastTarget = false;
    fitted(label(pill, "Title", {0.5f, 0.5f}, {0, 32}, {840, 60}, "Progress will not be saved", 46,
                 palette::coin));
    Object& reason = fitted(
        label(pill, "Reason", {0.5f, 0.5f}, {0, -34}, {840, 52}, "", 36, palette::textLight));
    auto& notice = root.add<StoreNotice>();
    notice.panel = pill;
    notice.reason = reason.get<engine::Text>();
}

void buildCues(Object& root) {
    // Sits on the root because the cues start inactive; on a cue it would be switched off together
    // with it.
    auto& cues = root.add<HudCues>();
    cues.throwPrompt = &cue(root, "ThrowPrompt", {0.5f, 0}, {0, 300}, {720, 130},
                            "Release to throw!", 72, palette::textLight);
    cues.fullCue = &cue(root, "FullCue", {0.5f, 0}, {0, 270}, {240, 90}, "FULL", 64, palette::coin);
}

// The sprite name doubles as the node name, so sprites of one kind share a name and cannot be told
// apart by it.
Object& effectSprite(Object& parent, const char* sprite, Vec4 colour, Vec2 at, float size,
                     float delay) {
    Object& o = uibuild::node(parent, sprite, {0.5f, 0.5f}, at, {size, size});
    uibuild::image(o, colour, 0, sprite).raycastTarget = false;
    auto& pulse = o.add<UiPulse>();
    pulse.delaySeconds = delay;
    return o;
}

void buildEffects(Object& card, UIManager& ui) {
    Object& happy = uibuild::node(card, "HappyEffect", {0.5f, 1}, {0, 0}, {860, 200});
    const Vec2 stars[] = {{-300, 10}, {-160, 70}, {0, 100}, {160, 70}, {300, 10}};
    // The middle star is the largest, and the delays grow from 0 to 0.4 seconds, so the pulse runs
    // from left to right.
    for (int i = 0; i < 5; ++i)
        effectSprite(happy, "star", palette::coin, stars[i], i == 2 ? 150.0f : 110.0f, i * 0.1f);
    effectSprite(happy, "sparkle", palette::textLight, {-380, -120}, 70, 0.25f);
    effectSprite(happy, "sparkle", palette::textLight, {380, -120}, 70, 0.4f);
    happy.setActive(false);

    Object& sad = uibuild::node(card, "DisappointEffect", {0.5f, 1}, {0, 0}, {860, 200});
    const Vec2 tears[] = {{-220, 40}, {0, 80}, {220, 40}};
    // The heart sprite in the tear colour, again with a larger middle one and delays of 0, 0.15
    // and 0.3 seconds.
    for (int i = 0; i < 3; ++i)
        effectSprite(sad, "heart", kTear, tears[i], i == 1 ? 120.0f : 90.0f, i * 0.15f);
    sad.setActive(false);

    ui.happyEffec = happy;
    ui.disappointEffect = sad;
}

void buildVictoryScreen(Object& root, UIManager& ui) {
    Object& screen = uibuild::node(root, "VictoryShow", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The node is created with zero size because stretching makes it fill its parent instead.
    screen.get<engine::RectTransform>()->stretch();
    auto& dim = uibuild::image(screen, kDim); // swallows taps on the game behind it
    ui.victoryShow = &dim;

    Object& card = uibuild::node(screen, "Card", {0.5f, 0.5f}, {0, 60}, {860, 820});
    uibuild::image(card, palette::panel, 64);
    // Runs before the title and the reward are created, so the stars and hearts lie behind them.
    buildEffects(card, ui);
    label(card, "Title", {0.5f, 1}, {0, -190}, {800, 110}, "Level Complete!", 84,
          palette::textDark);

    Object& reward = uibuild::node(card, "Reward", {0.5f, 0.5f}, {0, 20}, {560, 170});
    uibuild::image(reward, palette::panelShade, 85).raycastTarget = false;
    Object& coin = uibuild::node(reward, "Coin", {0, 0.5f}, {100, 0}, {130, 130});
    uibuild::image(coin, palette::coin, 0, "coin").raycastTarget = false;
    Object& amount = fitted(label(reward, "GetMoneyCount", {0.5f, 0.5f}, {60, 0}, {360, 120},
                                  "+100", 104, palette::textDark));
    ui.getMoneyCount = amount.get<engine::Text>();

    Object& next = uibuild::node(card, "NextButton", {0.5f, 0}, {0, 150}, {560, 170});
    // Stays a raycast target, unlike the decorative images, because the button needs something to
    // be hit.
    uibuild::image(next, palette::buttonGreen, 85);
    label(next, "Text", {0.5f, 0.5f}, {0, 0}, {500, 120}, "Next", 96, palette::textLight);
    // The listener holds a checked reference by value: if the UIManager is gone, a press still
    // gives its click feedback but does not ask for the next level.
    engine::Ref<UIManager> self = &ui;
    next.add<engine::Button>().onClick.add([self] {
        Feedback::Click();
        if (self) self->NextButOnclick();
    });
    // Hidden last, once everything is wired. Showing this one node brings up the dimming, the card
    // and the button together, while the two effects keep their own switches.
    screen.setActive(false);
}

// The record-money panel; the run never credits the record, so it stays hidden unless a
// developer tool shows it.
void buildMoneyPanel(Object& root) {
    Object& panel = uibuild::node(root, "MoneyPanel", {0, 1}, {40, -200}, {300, 90}, {0, 1});
    uibuild::image(panel, kPill, 45).raycastTarget = false;
    auto& res = panel.add<ResManager>();
    Object& icon = uibuild::node(panel, NameCode::UIMoneyIcon, {0, 0.5f}, {48, 0}, {80, 80});
    uibuild::image(icon, palette::coin, 0, "coin").raycastTarget = false;
    Object& count = label(panel, NameCode::UIMoneyCount, {0.5f, 0.5f}, {36, 0}, {200, 70}, "80", 52,
                          palette::textLight);
    // The panel reports to its own ResManager, so its icon and count are separate from the money
    // counter held by UIManager.
    res.UIMoneyicon = icon;
    res.UIMoneyCount = count.get<engine::Text>();
    panel.setActive(false);
}

} // namespace

UIManager& buildHud(Object& uiRoot) {
    uiRoot.add<engine::RectTransform>();
    auto& ui = uiRoot.add<UIManager>();
    buildHitFlash(uiRoot); // under everything: it only tints the game's edges
    buildLevelBar(uiRoot, ui);
    buildLevelProgress(uiRoot);
    buildCues(uiRoot);
    buildMoneyPanel(uiRoot);
    buildVictoryScreen(uiRoot, ui);
    buildMoneyCounter(uiRoot, ui); // above the victory screen: the reward coins land on it
    buildStoreNotice(uiRoot);
    return ui;
}
