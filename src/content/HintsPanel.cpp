#include "content/HintsPanel.h"

#include "audio/Feedback.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "core/NameCode.h"
#include "hints/FingerTips.h"
#include "hints/SettingBtn.h"
#include "hints/TapToStart.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

#include <array>
#include <fmt/format.h>

using engine::Object;
using engine::Vec2;

namespace {

constexpr float kButton = 130; // canvas units

void buildToggle(Object& gear, const std::string& name, float y) {
    // The disc takes the switch's colour (SettingBtn): opaque, so the grass never shows through.
    Object& back = uibuild::node(gear, name + "Back", {0.5f, 0.5f}, {0, y}, {kButton, kButton});
    uibuild::image(back, palette::hudPill, kButton / 2).raycastTarget = false;
    Object& toggle = uibuild::node(back, name, {0.5f, 0.5f}, {0, 0}, {100, 100});
    uibuild::image(toggle, palette::textLight);
    toggle.add<engine::Button>().onClick.add([] { Feedback::Click(); });
}

} // namespace

SettingBtn& buildSettingsButton(Object& canvas) {
    // Created before the gear and as its sibling, so it is drawn behind it. Being 20 units larger,
    // it shows as a rim of 10 all round.
    Object& back =
        uibuild::node(canvas, "SettingBack", {1, 1}, {-100, -260}, {kButton + 20, kButton + 20});
    uibuild::image(back, palette::hudPill, (kButton + 20) / 2).raycastTarget = false;
    Object& gear =
        uibuild::node(canvas, NameCode::UISettingBtn, {1, 1}, {-100, -260}, {kButton, kButton});
    uibuild::image(gear, palette::textLight, 0, "gear");
    gear.add<engine::Button>().onClick.add([] { Feedback::Click(); });
    // The steps of 160 put the toggles at -160 and -320, leaving 30 units between neighbouring
    // discs.
    buildToggle(gear, NameCode::UISound, -(kButton + 30));
    buildToggle(gear, NameCode::UIVibrator, -2 * (kButton + 30));
    return gear.add<SettingBtn>();
}

void buildStartHints(Object& canvas) {
    // The steering stroke: a figure of eight over the ball, p0 being the hand itself.
    Object& finger = uibuild::node(canvas, "FingerTips", {0.5f, 0}, {0, 860}, {10, 10});
    // Left loop first, then the right one, crossing the origin half way. The last point equals the
    // first, so the stroke can repeat without a jump.
    const std::array<Vec2, 9> stroke{{{0, 0},
                                      {-160, 90},
                                      {-280, 0},
                                      {-160, -90},
                                      {0, 0},
                                      {160, 90},
                                      {280, 0},
                                      {160, -90},
                                      {0, 0}}};
    // The pivot lies near the image's upper left, so that spot, not the centre, is placed on the
    // stroke.
    Object& hand = uibuild::node(finger, "Hand", {0.5f, 0.5f}, stroke[0], {150, 150}, {0.3f, 0.9f});
    uibuild::image(hand, palette::textLight, 0, "hand").raycastTarget = false;
    hand.add<FingerTips>();
    // Starts at 1 because the hand stands for point 0; the markers are named P1 to P8.
    for (size_t i = 1; i < stroke.size(); ++i)
        uibuild::node(finger, fmt::format("P{}", i), {0.5f, 0.5f}, stroke[i], {1, 1});

    // Low enough that the first gates' labels stay clear on 9:16 and 16:9 screens (they sit
    // lowest there), its hand above the steering stroke and the ball on tall screens.
    Object& tap = uibuild::node(canvas, "TapToStart", {0.5f, 0}, {0, 1170}, {700, 200});
    // On an opaque pill: white letters alone vanish on the snow and candy themes.
    Object& pill = uibuild::node(tap, "Pill", {0.5f, 0.5f}, {0, 40}, {680, 130});
    uibuild::image(pill, palette::hudPill, 65).raycastTarget = false;
    Object& label = uibuild::node(tap, "Text", {0.5f, 0.5f}, {0, 40}, {700, 110});
    uibuild::text(label, "TAP TO START", 84, palette::textLight);
    // The hand's top edge, -70 + 55 = -15, reaches just over the pill's lower edge at 40 - 65 =
    // -25.
    Object& tapHand = uibuild::node(tap, "Hand", {0.5f, 0.5f}, {0, -70}, {110, 110});
    uibuild::image(tapHand, palette::textLight, 0, "hand").raycastTarget = false;
    tapHand.add<TapToStart>();
}
