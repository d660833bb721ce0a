/*
 * Sells the three upgrades and keeps their stored values, grades and the balance in step. While
 * the game is in Ready, each update reads the balance and grades back from the store and redraws
 * the three cards from them. A purchase checks the price against those fields, writes the new
 * balance, grade and value, flushes them, and then has the ball in play run its own InitData. The
 * grade fields aren't raised by a purchase itself: the next Ready update picks them up from the
 * store.
 */
#include "economy/EvolutionManager.h"

#include "audio/VibratorManager.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"

#include <fmt/format.h>

void EvolutionManager::onCreate() {
    SingletonManager::onCreate();
    InitData();
}

// Reads every upgrade value and grade, then writes them all back, so a first run leaves its
// starting values in the store for later reads.
void EvolutionManager::InitData() {
    initPlayerScale = readStored(Stored::InitScale, 1);
    initAdsorbNum = readStored(Stored::InitAdsorbNum, 100);
    initMulIncome = readStored(Stored::InitMulIncome, 1);
    scaleGrade = readStored(Stored::ScaleGrade, 1);
    adsorbNumGrade = readStored(Stored::AdsorbNumGrade, 1);
    mulIncomeGrade = readStored(Stored::MulIncomeGrade, 1);
    PlayerPrefs::SetFloat(NameCode::InitScale, initPlayerScale);
    PlayerPrefs::SetInt(NameCode::InitAdsorbNum, initAdsorbNum);
    PlayerPrefs::SetFloat(NameCode::InitMulIncome, initMulIncome);
    PlayerPrefs::SetInt(NameCode::ScaleGrade, scaleGrade);
    PlayerPrefs::SetInt(NameCode::AdsorbNumGrade, adsorbNumGrade);
    PlayerPrefs::SetInt(NameCode::MulIncomeGrade, mulIncomeGrade);
    PlayerPrefs::Save();
}

void EvolutionManager::onStart() {
    object().setActive(true);
    playerCtr = PlayerController::Instance();
    // The effect is optional. It stays hidden until a purchase plays it, and is placed at the ball
    // if one exists yet.
    if (evolveEffect) {
        evolveEffect->object().setActive(false);
        if (playerCtr) evolveEffect->transform().setPosition(playerCtr->transform().position());
    }
    totalMoney = readStored(Stored::TotalMoney, 0);
}

void EvolutionManager::onUpdate() {
    // Outside Ready the fields and cards keep their last state, and the store isn't read each
    // frame.
    if (State::gameState != GameState::Ready) return;
    totalMoney = readStored(Stored::TotalMoney, 0);
    scaleGrade = readStored(Stored::ScaleGrade, 0);
    adsorbNumGrade = readStored(Stored::AdsorbNumGrade, 0);
    mulIncomeGrade = readStored(Stored::MulIncomeGrade, 0);
    EvolutionPanelShow();
}

void EvolutionManager::EvolutionPanelShow() {
    ShowUpgrade(scaleGrade, *upScaleBut, *upScaleMoneyText, *noTapUpScaleImg);
    ShowUpgrade(adsorbNumGrade, *upCapacityBut, *upCapacityMoneyText, *noTapUpCapacityImg);
    ShowUpgrade(mulIncomeGrade, *upIncomeBut, *upIncomeMoneyText, *noTapUpIncomeImg);
}

// Draws one card. Grades 1 to 5 show a price and grade 6 shows the maxed image, which is why there
// are five purchases.
void EvolutionManager::ShowUpgrade(int grade, engine::Button& button, engine::Text& price,
                                   engine::Image& maxed) {
    if (grade > maxGrade) {
        button.object().setActive(false);
        maxed.object().setActive(true);
        return;
    }
    // Grade 1 costs 400 and grade 5 costs 2000, so buying out one card takes 6000 in all.
    int cost = kPricePerGrade * grade;
    button.object().setActive(true);
    maxed.object().setActive(false);
    price.text = fmt::format("{}", cost);
    button.interactable = Affords(grade);
}

// Tested again at the moment of purchase, because the button's own state may be out of date by
// then.
bool EvolutionManager::Affords(int grade) const {
    // Cards pressed together in one frame all see the refresh from before the first purchase.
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
    // Activated before play, since it was hidden at start, and moved to where the ball is now.
    evolveEffect->object().setActive(true);
    if (PlayerController* ball = BallInPlay())
        evolveEffect->transform().setPosition(ball->transform().position());
    evolveEffect->play();
}

// Buys one step of scale. The price comes from the grade before the purchase: at grade 2 with a
// balance of 1000 it takes 800, leaves 200 and stores grade 3.
void EvolutionManager::UpScalePanel() {
    if (!Affords(scaleGrade)) return;
    VibratorManager::Trigger(0);
    PlayEvolveEffect();
    upScaleBut->interactable = true;
    // Lowered in memory at once, so another card pressed in the same frame is checked against what
    // is left.
    totalMoney = totalMoney - kPricePerGrade * scaleGrade;
    initPlayerScale = initPlayerScale + 0.1f;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    PlayerPrefs::SetInt(NameCode::ScaleGrade, scaleGrade + 1);
    PlayerPrefs::SetFloat(NameCode::InitScale, initPlayerScale);
    PlayerPrefs::Save();
    // Kept last, so the new values are already stored when the ball sets itself up again.
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

// Same steps as the scale purchase, but each one adds 10 to the capacity: 100 at grade 1, 150
// after all five.
void EvolutionManager::UpPastePanel() {
    if (!Affords(adsorbNumGrade)) return;
    VibratorManager::Trigger(0);
    PlayEvolveEffect();
    upCapacityBut->interactable = true;
    totalMoney = totalMoney - kPricePerGrade * adsorbNumGrade;
    initAdsorbNum = initAdsorbNum + 10;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    PlayerPrefs::SetInt(NameCode::AdsorbNumGrade, adsorbNumGrade + 1);
    PlayerPrefs::SetInt(NameCode::InitAdsorbNum, initAdsorbNum);
    PlayerPrefs::Save();
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

// Adds 0.1 to the income multiplier. Unlike the other two purchases, it plays no particle effect.
void EvolutionManager::UpIncomePanel() {
    if (!Affords(mulIncomeGrade)) return;
    VibratorManager::Trigger(0);
    upIncomeBut->interactable = true;
    totalMoney = totalMoney - kPricePerGrade * mulIncomeGrade;
    initMulIncome = initMulIncome + 0.1f;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    PlayerPrefs::SetInt(NameCode::MulIncomeGrade, mulIncomeGrade + 1);
    PlayerPrefs::SetFloat(NameCode::InitMulIncome, initMulIncome);
    PlayerPrefs::Save();
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

void EvolutionManager::Hide() {
    if (evolveEffect) evolveEffect->object().setActive(false);
    object().setActive(false);
}
