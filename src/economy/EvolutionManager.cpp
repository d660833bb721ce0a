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
    scaleGrade = readStored(Stored::ScaleGrade, 1);
    adsorbNumGrade = readStored(Stored::AdsorbNumGrade, 1);
    mulIncomeGrade = readStored(Stored::MulIncomeGrade, 1);
    EvolutionPanelShow();
}

void EvolutionManager::EvolutionPanelShow() {
    ShowUpgrade(scaleGrade, *upScaleBut, *upScaleMoneyText, *noTapUpScaleImg);
    ShowUpgrade(adsorbNumGrade, *upCapacityBut, *upCapacityMoneyText, *noTapUpCapacityImg);
    ShowUpgrade(mulIncomeGrade, *upIncomeBut, *upIncomeMoneyText, *noTapUpIncomeImg);
}

void EvolutionManager::ShowUpgrade(int grade, engine::Button& button, engine::Text& price,
                                   engine::Image& maxed) {
    if (grade > maxGrade) {
        button.object().setActive(false);
        maxed.object().setActive(true);
        return;
    }
    int cost = kPricePerGrade * grade;
    button.object().setActive(true);
    maxed.object().setActive(false);
    price.text = fmt::format("{}", cost);
    button.interactable = Affords(grade);
}

bool EvolutionManager::Affords(int grade) const {
    return grade <= maxGrade && totalMoney >= kPricePerGrade * grade;
}

// Several fingers on one card press it several times in one frame: one step per card and
// frame, paid at this step's price, and the grade moves at once so the next press sees it.
bool EvolutionManager::TakeStep(int& grade, int64_t& stepFrame) {
    int64_t frame = scene().time().frame;
    if (stepFrame == frame || !Affords(grade)) return false;
    stepFrame = frame;
    totalMoney -= kPricePerGrade * grade;
    grade += 1;
    return true;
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

void EvolutionManager::UpScalePanel() {
    if (!TakeStep(scaleGrade, scaleStepFrame)) return;
    VibratorManager::Trigger(0);
    PlayEvolveEffect();
    upScaleBut->interactable = true;
    initPlayerScale = initPlayerScale + 0.1f;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    PlayerPrefs::SetInt(NameCode::ScaleGrade, scaleGrade);
    PlayerPrefs::SetFloat(NameCode::InitScale, initPlayerScale);
    PlayerPrefs::Save();
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

void EvolutionManager::UpPastePanel() {
    if (!TakeStep(adsorbNumGrade, capacityStepFrame)) return;
    VibratorManager::Trigger(0);
    PlayEvolveEffect();
    upCapacityBut->interactable = true;
    initAdsorbNum = initAdsorbNum + 10;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    PlayerPrefs::SetInt(NameCode::AdsorbNumGrade, adsorbNumGrade);
    PlayerPrefs::SetInt(NameCode::InitAdsorbNum, initAdsorbNum);
    PlayerPrefs::Save();
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

void EvolutionManager::UpIncomePanel() {
    if (!TakeStep(mulIncomeGrade, incomeStepFrame)) return;
    VibratorManager::Trigger(0);
    upIncomeBut->interactable = true;
    initMulIncome = initMulIncome + 0.1f;
    PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
    PlayerPrefs::SetInt(NameCode::MulIncomeGrade, mulIncomeGrade);
    PlayerPrefs::SetFloat(NameCode::InitMulIncome, initMulIncome);
    PlayerPrefs::Save();
    if (PlayerController* ball = BallInPlay()) ball->InitData();
}

void EvolutionManager::Hide() {
    if (evolveEffect) evolveEffect->object().setActive(false);
    object().setActive(false);
}
