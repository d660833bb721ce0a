/*
 * Builds three upgrade buttons side by side, each with a "MAX" plate in the same place, and wires
 * them to one EvolutionManager on the panel. buildSlot makes the objects and returns the parts the
 * manager needs, which buildUpgradePanel then stores in its fields. A click plays the feedback and
 * calls the manager's method for that upgrade. The purchase effect is built outside the canvas,
 * under the canvas's parent.
 */
#include "content/UpgradePanel.h"

#include "audio/Feedback.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "core/NameCode.h"
#include "economy/EvolutionManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "ui/GradeLabel.h"

using engine::Vec2;

namespace {

// Pointers to parts owned by the panel's objects, used only to pass them from buildSlot to the
// manager.
struct Slot {
    engine::Button* button;
    engine::Text* price;
    engine::Image* maxed;
};

Slot buildSlot(engine::Object& panel, const std::string& name, const std::string& title,
               const std::string& icon, engine::Vec4 colour, float x, const char* gradeKey) {
    engine::Object& button = uibuild::node(panel, name, {0.5f, 0.5f}, {x, 0}, {300, 330});
    uibuild::image(button, colour, 48);
    auto& b = button.add<engine::Button>();

    engine::Object& iconObject = uibuild::node(button, "Icon", {0.5f, 1}, {0, -100}, {120, 120});
    // Images on top of the button do not take the pointer, so a tap on them still reaches the
    // button.
    uibuild::image(iconObject, palette::textLight, 0, icon).raycastTarget = false;
    engine::Object& titleObject = uibuild::node(button, "Title", {0.5f, 0.5f}, {0, -20}, {280, 60});
    uibuild::text(titleObject, title, 46, palette::textLight);

    engine::Object& priceRow = uibuild::node(button, "Price", {0.5f, 0}, {0, 60}, {240, 70});
    uibuild::image(priceRow, palette::panelShade, 35).raycastTarget = false;
    engine::Object& coin = uibuild::node(priceRow, "Coin", {0, 0.5f}, {40, 0}, {54, 54});
    uibuild::image(coin, palette::coin, 0, "coin").raycastTarget = false;
    engine::Object& priceText = uibuild::node(priceRow, "Text", {0.5f, 0.5f}, {22, 0}, {170, 60});
    auto& price = uibuild::text(priceText, "400", 44, palette::textLight);

    // The pivot is the top left corner, so the badge hangs 18 right of and 14 below the button's
    // own corner.
    engine::Object& grade = uibuild::node(button, "Grade", {0, 1}, {18, -14}, {120, 50}, {0, 1});
    uibuild::image(grade, palette::hudPill, 25).raycastTarget = false;
    engine::Object& gradeText = uibuild::node(grade, "Text", {0.5f, 0.5f}, {0, 0}, {110, 44});
    auto& gradeLabel = grade.add<GradeLabel>();
    // The key tells the label which grade it belongs to; each of the three slots passes a
    // different one.
    gradeLabel.gradeKey = gradeKey;
    gradeLabel.text = &uibuild::text(gradeText, GradeLabel::Format(1), 34, palette::textLight);

    // A child of the panel and not of the button, so either can be shown while the other is
    // hidden. It has the button's position and size, and so covers it exactly.
    engine::Object& maxed = uibuild::node(panel, name + "Max", {0.5f, 0.5f}, {x, 0}, {300, 330});
    auto& maxedImage = uibuild::image(maxed, palette::maxed, 48);
    engine::Object& maxText = uibuild::node(maxed, "Text", {0.5f, 0.5f}, {0, 0}, {280, 80});
    uibuild::text(maxText, "MAX", 64, palette::textLight);
    engine::Object& maxTitle = uibuild::node(maxed, "Title", {0.5f, 1}, {0, -60}, {280, 60});
    uibuild::text(maxTitle, title, 42, palette::textLight);
    // Starts hidden, leaving the button in view.
    maxed.setActive(false);
    return {&b, &price, &maxedImage};
}

// A burst of rising sparkles around the ball, shown by a scale or capacity purchase.
engine::ParticleSystem& buildEvolveEffect(engine::Object& parent) {
    engine::ParticleSettings s;
    // Two waves: a ring bursting out all round, then a fountain rising over the ball.
    s.durationSeconds = 0.6f;
    // Each pair is a time and a count: 60 sparkles at once and 40 more after 0.15 seconds. With a
    // lifetime of 1 second the last are gone after about 1.15.
    s.bursts = {{0, 60}, {0.15f, 40}};
    s.lifetimeSeconds = 1.0f;
    s.startSpeed = 3.5f;
    s.spreadDegrees = 180;
    s.emitRadius = 0.7f;
    // Upward, so the sparkles keep rising while drag slows their first push.
    s.gravity = {0, 2.5f, 0};
    s.drag = 1.2f;
    s.startSize = 0.38f;
    s.endSize = 0.05f;
    s.startColour = engine::rgb(0xffffff);
    // The coin colour with no alpha: sparkles turn from white to gold as they fade out.
    s.endColour = glm::vec4(palette::coin.x, palette::coin.y, palette::coin.z, 0);
    return parent.scene().create("EvolveEffect", &parent).add<engine::ParticleSystem>(s);
}

} // namespace

// The canvas must already have a parent, which is dereferenced below to hold the effect.
EvolutionManager& buildUpgradePanel(engine::Object& canvas) {
    engine::Object& panel = uibuild::node(canvas, "UpgradePanel", {0.5f, 0}, {0, 330}, {1000, 360});
    auto& upgrades = panel.add<EvolutionManager>();
    // Slots are 300 wide and 330 apart, leaving gaps of 30; together they span -480 to 480 on a
    // panel 1000 wide.
    Slot scale = buildSlot(panel, "Scale_Btn", "Scale", "star", palette::buttonGreen, -330,
                           NameCode::ScaleGrade);
    Slot capacity = buildSlot(panel, "Capacity_Btn", "Capacity", "bag", palette::buttonBlue, 0,
                              NameCode::AdsorbNumGrade);
    Slot income = buildSlot(panel, "Income_Btn", "Income", "coin", palette::buttonOrange, 330,
                            NameCode::MulIncomeGrade);

    upgrades.upScaleBut = scale.button;
    upgrades.upScaleMoneyText = scale.price;
    upgrades.noTapUpScaleImg = scale.maxed;
    upgrades.upCapacityBut = capacity.button;
    upgrades.upCapacityMoneyText = capacity.price;
    upgrades.noTapUpCapacityImg = capacity.maxed;
    upgrades.upIncomeBut = income.button;
    upgrades.upIncomeMoneyText = income.price;
    upgrades.noTapUpIncomeImg = income.maxed;
    // In the world beside the UI root: it plays at the ball.
    upgrades.evolveEffect = &buildEvolveEffect(*canvas.parent());
    // The click handlers keep this plain pointer. The manager sits on the panel above the buttons
    // and has to stay there as long as they can be clicked.
    EvolutionManager* self = &upgrades;
    // The feedback comes first on every click, whatever the upgrade call then does.
    scale.button->onClick.add([self] {
        Feedback::Upgrade();
        self->UpScalePanel();
    });
    // Capacity is the upgrade behind UpPastePanel, despite the different name.
    capacity.button->onClick.add([self] {
        Feedback::Upgrade();
        self->UpPastePanel();
    });
    income.button->onClick.add([self] {
        Feedback::Upgrade();
        self->UpIncomePanel();
    });
    return upgrades;
}
