/*
 * Builds one card per row of the upgrade table and wires it into the EvolutionManager on the
 * panel. A card is a buy button with a hidden "MAX" plate in the same place; their pointers go
 * into the manager fields that the row names, and a tap calls Buy with that row. The purchase
 * sparkle is created under the canvas's parent, so the canvas must already have one.
 */
#include "content/UpgradePanel.h"

#include "audio/Feedback.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "economy/EvolutionManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "ui/GradeLabel.h"

#include <algorithm>

using engine::Vec2;

namespace {

// The parts of a card the manager needs later. Plain pointers: the objects belong to the panel's
// hierarchy.
struct Slot {
    engine::Button* button;
    engine::Text* price;
    engine::Image* maxed;
};

Slot buildSlot(engine::Object& panel, const EvolutionManager::Upgrade& row, float x, float width) {
    std::string name = std::string(row.name) + "_Btn", title = row.name;
    engine::Object& button = uibuild::node(panel, name, {0.5f, 0.5f}, {x, 0}, {width, 330});
    uibuild::image(button, engine::rgb(row.colour), 48);
    auto& b = button.add<engine::Button>();

    engine::Object& iconObject = uibuild::node(button, "Icon", {0.5f, 1}, {0, -100}, {120, 120});
    // Images lying on the button give up raycasts, so a tap on them reaches the button.
    uibuild::image(iconObject, palette::textLight, 0, row.icon).raycastTarget = false;
    engine::Object& titleObject =
        uibuild::node(button, "Title", {0.5f, 0.5f}, {0, -20}, {width - 20, 60});
    uibuild::text(titleObject, title, 46, palette::textLight);

    engine::Object& priceRow = uibuild::node(button, "Price", {0.5f, 0}, {0, 60}, {width - 60, 70});
    uibuild::image(priceRow, palette::panelShade, 35).raycastTarget = false;
    engine::Object& coin = uibuild::node(priceRow, "Coin", {0, 0.5f}, {40, 0}, {54, 54});
    uibuild::image(coin, palette::coin, 0, "coin").raycastTarget = false;
    engine::Object& priceText =
        uibuild::node(priceRow, "Text", {0.5f, 0.5f}, {22, 0}, {width - 130, 60});
    auto& price = uibuild::text(priceText, "400", 44, palette::textLight);

    // The pivot is the badge's own top left corner, so it sits 18 in and 14 down from the button's
    // corner whatever the card's width.
    engine::Object& grade = uibuild::node(button, "Grade", {0, 1}, {18, -14}, {120, 50}, {0, 1});
    uibuild::image(grade, palette::hudPill, 25).raycastTarget = false;
    engine::Object& gradeText = uibuild::node(grade, "Text", {0.5f, 0.5f}, {0, 0}, {110, 44});
    auto& gradeLabel = grade.add<GradeLabel>();
    gradeLabel.gradeKey = row.grade.key;
    gradeLabel.text = &uibuild::text(gradeText, GradeLabel::Format(1), 34, palette::textLight);

    // A child of the panel, not of the button, so it can be shown while the button is inactive.
    engine::Object& maxed = uibuild::node(panel, name + "Max", {0.5f, 0.5f}, {x, 0}, {width, 330});
    auto& maxedImage = uibuild::image(maxed, palette::maxed, 48);
    engine::Object& maxText = uibuild::node(maxed, "Text", {0.5f, 0.5f}, {0, 0}, {width - 20, 80});
    uibuild::text(maxText, "MAX", 64, palette::textLight);
    engine::Object& maxTitle = uibuild::node(maxed, "Title", {0.5f, 1}, {0, -60}, {width - 20, 60});
    uibuild::text(maxTitle, title, 42, palette::textLight);
    maxed.setActive(false);
    return {&b, &price, &maxedImage};
}

// A burst of rising sparkles around the ball, shown by a scale or capacity purchase.
engine::ParticleSystem& buildEvolveEffect(engine::Object& parent) {
    engine::ParticleSettings s;
    // Two waves: a ring bursting out all round, then a fountain rising over the ball.
    s.durationSeconds = 0.6f;
    // 60 sparks at once and 40 more after 0.15 seconds, inside the 0.6 second duration.
    s.bursts = {{0, 60}, {0.15f, 40}};
    s.lifetimeSeconds = 1.0f;
    s.startSpeed = 3.5f;
    s.spreadDegrees = 180;
    s.emitRadius = 0.7f;
    s.gravity = {0, 2.5f, 0};
    s.drag = 1.2f;
    s.startSize = 0.38f;
    s.endSize = 0.05f;
    s.startColour = engine::rgb(0xffffff);
    // The coin colour at zero alpha, so sparks fade out instead of vanishing.
    s.endColour = glm::vec4(palette::coin.x, palette::coin.y, palette::coin.z, 0);
    return parent.scene().create("EvolveEffect", &parent).add<engine::ParticleSystem>(s);
}

} // namespace

EvolutionManager& buildUpgradePanel(engine::Object& canvas) {
    constexpr float kPanelWidth = 1000, kGap = 30;
    engine::Object& panel =
        uibuild::node(canvas, "UpgradePanel", {0.5f, 0}, {0, 330}, {kPanelWidth, 360});
    auto& upgrades = panel.add<EvolutionManager>();
    auto rows = EvolutionManager::Upgrades();
    // Three rows keep the full pitch of 330 and cards 300 wide; four shrink to 250 and 220, so the
    // row still fits the panel.
    float pitch = std::min(330.0f, kPanelWidth / static_cast<float>(rows.size()));
    EvolutionManager* self = &upgrades;
    for (size_t i = 0; i < rows.size(); ++i) {
        const EvolutionManager::Upgrade& row = rows[i];
        // Centres the row: three cards stand at -330, 0 and 330.
        float x = (static_cast<float>(i) - static_cast<float>(rows.size() - 1) / 2) * pitch;
        Slot slot = buildSlot(panel, row, x, pitch - kGap);
        // The row carries member pointers, so a new upgrade needs no branch here.
        upgrades.*row.button = slot.button;
        upgrades.*row.priceText = slot.price;
        upgrades.*row.maxedImage = slot.maxed;
        // The handler keeps a reference to the row, so the table behind `rows` must outlive the
        // panel. Feedback runs before Buy and does not depend on its outcome.
        slot.button->onClick.add([self, &row] {
            Feedback::Upgrade();
            self->Buy(row);
        });
    }
    // In the world beside the UI root: it plays at the ball.
    upgrades.evolveEffect = &buildEvolveEffect(*canvas.parent());
    return upgrades;
}
