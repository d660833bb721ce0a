/*
 * Runs the upgrade panel from one table whose rows reach a card's widgets, grade and value through
 * member pointers, so loading, drawing and buying share their code. Creation loads the grades and
 * values, Ready frames re-read the balance and grades and redraw the cards, and a press ends in
 * Buy. Buy decides on the cached balance and grade, then brings the cache, the store and the ball
 * up to date.
 */
#include "economy/EvolutionManager.h"

#include "audio/VibratorManager.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"

#include <fmt/format.h>

namespace {

// Overloaded on the key's type, so the std::visit lambdas store an int or a float value with the
// same call.
void store(const StoredInt& key, int value) {
    PlayerPrefs::SetInt(key.key, value);
}

void store(const StoredFloat& key, float value) {
    PlayerPrefs::SetFloat(key.key, value);
}

} // namespace

std::span<const EvolutionManager::Upgrade> EvolutionManager::Upgrades() {
    using E = EvolutionManager;
    // The row order matters: UpScalePanel and its siblings index rows 0 to 2, and Buy derives its
    // stepFrames slot from the row's address, so it needs a row of this array, not a copy. Each
    // value ends in start and step: capacity goes from 100 by 10s to 150 after five purchases.
    static const Upgrade upgrades[] = {
        {"Scale", "star", 0x17804a, Stored::ScaleGrade, &E::scaleGrade,
         FloatValue{Stored::InitScale, &E::initPlayerScale, 1, 0.1f}, true, &E::upScaleBut,
         &E::upScaleMoneyText, &E::noTapUpScaleImg},
        {"Capacity", "bag", 0x2f6fd6, Stored::AdsorbNumGrade, &E::adsorbNumGrade,
         IntValue{Stored::InitAdsorbNum, &E::initAdsorbNum, 100, 10}, true, &E::upCapacityBut,
         &E::upCapacityMoneyText, &E::noTapUpCapacityImg},
        {"Income", "coin", 0xad5700, Stored::MulIncomeGrade, &E::mulIncomeGrade,
         FloatValue{Stored::InitMulIncome, &E::initMulIncome, 1, 0.1f}, false, &E::upIncomeBut,
         &E::upIncomeMoneyText, &E::noTapUpIncomeImg},
    };
    return upgrades;
}

void EvolutionManager::onCreate() {
    SingletonManager::onCreate();
    InitData();
}

void EvolutionManager::InitData() {
    for (const Upgrade& u : Upgrades()) {
        std::visit(
            [this](const auto& v) {
                this->*v.field = readStored(v.stored, v.start);
                // Writing back what was read puts the start value into the store when the key was
                // missing.
                store(v.stored, this->*v.field);
            },
            u.value);
        this->*u.gradeField = readStored(u.grade, 1);
        store(u.grade, this->*u.gradeField);
    }
    PlayerPrefs::Save();
}

void EvolutionManager::onStart() {
    object().setActive(true);
    playerCtr = PlayerController::Instance();
    if (evolveEffect) {
        evolveEffect->object().setActive(false);
        if (playerCtr) evolveEffect->transform().setPosition(playerCtr->transform().position());
    }
    totalMoney = readStored(Stored::TotalMoney, 0);
}

void EvolutionManager::onUpdate() {
    if (State::gameState != GameState::Ready) return;
    totalMoney = readStored(Stored::TotalMoney, 0);
    // A wiped store (the developer's D) reads as the first grade, never as a free card.
    for (const Upgrade& u : Upgrades())
        this->*u.gradeField = readStored(u.grade, 1);
    EvolutionPanelShow();
}

void EvolutionManager::EvolutionPanelShow() {
    for (const Upgrade& u : Upgrades())
        ShowUpgrade(u);
}

void EvolutionManager::ShowUpgrade(const Upgrade& upgrade) {
    int grade = this->*upgrade.gradeField;
    // Nothing is checked for null here: a row's button, price text and maxed image must be set
    // before the first Ready frame.
    engine::Button& button = *(this->*upgrade.button);
    engine::Image& maxed = *(this->*upgrade.maxedImage);
    // Grade 5 can still be bought and leads to 6, so only a grade above maxGrade swaps the button
    // for the maxed image.
    if (grade > maxGrade) {
        button.object().setActive(false);
        maxed.object().setActive(true);
        return;
    }
    int cost = kPricePerGrade * grade;
    button.object().setActive(true);
    maxed.object().setActive(false);
    (this->*upgrade.priceText)->text = fmt::format("{}", cost);
    button.interactable = Affords(grade);
}

bool EvolutionManager::Affords(int grade) const {
    return grade <= maxGrade && totalMoney >= kPricePerGrade * grade;
}

PlayerController* EvolutionManager::BallInPlay() {
    // Every level copy builds its own ball: the one found before the first frame is gone from
    // the second level on.
    playerCtr = PlayerController::Instance();
    return playerCtr.get();
}

void EvolutionManager::PlayEvolveEffect() {
    if (!evolveEffect) return;
    evolveEffect->object().setActive(true);
    if (PlayerController* ball = BallInPlay())
        evolveEffect->transform().setPosition(ball->transform().position());
    evolveEffect->play();
}

void EvolutionManager::Buy(const Upgrade& upgrade) {
    // Several fingers on one card press it several times in one frame: one step per card and
    // frame, paid at this step's price, and the grade moves at once so the next press sees it.
    int64_t& stepFrame = stepFrames[static_cast<size_t>(&upgrade - Upgrades().data())];
    int64_t frame = scene().time().frame;
    int grade = this->*upgrade.gradeField;
    if (stepFrame == frame || !Affords(grade)) return;
    stepFrame = frame;
    this->*upgrade.gradeField = grade + 1;
    VibratorManager::Trigger(0);
    if (upgrade.showsEffect) PlayEvolveEffect();
    (this->*upgrade.button)->interactable = true;
    // The price uses the grade from before the step. Lowering the cached balance at once lets
    // another card pressed in this frame see what is left: 1000 less two first-grade purchases of
    // 400 is 200.
    totalMoney = totalMoney - kPricePerGrade * grade;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    store(upgrade.grade, grade + 1);
    std::visit(
        [this](const auto& v) {
            this->*v.field = this->*v.field + v.step;
            store(v.stored, this->*v.field);
        },
        upgrade.value);
    // One flush, after the balance, grade and value have all been set, saves the purchase as a
    // whole.
    PlayerPrefs::Save();
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

void EvolutionManager::Hide() {
    if (evolveEffect) evolveEffect->object().setActive(false);
    object().setActive(false);
}
