// The HUD's per-frame work, the level label and the victory screen's Next routine.
#include "audio/VibratorManager.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace {

constexpr float kFillRate = 5; // fraction of the gap closed per second (time constant 0.2 s)
constexpr float kNextLevelDelaySeconds = 2;

// The flow controller's copy of the balance; null without one (the stored balance serves).
int* flowBalance() {
    return UIManager::TotalMoneyHook ? UIManager::TotalMoneyHook() : nullptr;
}

} // namespace

void UIManager::onStart() {
    int* balance = flowBalance();
    moneyText->text = std::to_string(balance ? *balance : readStored(Stored::TotalMoney, 0));
    progress->fillAmount = 0;
}

void UIManager::onUpdate() {
    moneyText->text = std::to_string(readStored(Stored::TotalMoney, 0));
    const PlayerController* ball = PlayerController::Instance();
    int capacity = ball ? ball->canAdsorbedFoodNum : 0;
    showCount(ball ? ball->curAdsorbedFoodNum : 0, capacity);
    // No capacity means nothing can be carried: an empty bar, never a division by zero.
    progressValue = capacity > 0 ? float(ball->curAdsorbedFoodNum) / float(capacity) : 0.0f;
    float t = std::clamp(scene().time().delta * kFillRate, 0.0f, 1.0f);
    float fill = progress->fillAmount + (progressValue - progress->fillAmount) * t;
    progress->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

// Formatted only when a number changes: the HUD runs every frame, headless too.
void UIManager::showCount(int carried, int capacity) {
    if (!progressCount || (carried == shownCarried && capacity == shownCapacity)) return;
    shownCarried = carried;
    shownCapacity = capacity;
    progressCount->text = fmt::format("{}/{}", carried, capacity);
}

void UIManager::Init() {
    nextButLock = false;
    victoryBanked = false;
    LevelNumbers level = LevelNumbersHook ? LevelNumbersHook() : LevelNumbers{};
    std::string number = std::to_string(level.totalLevelNum);
    levelText->text = level.currentLevelNum <= 9 ? "Level " + number : number;
}

void UIManager::NextButOnclick() {
    // A second press during the routine would pay out getMoney again.
    if (nextButLock) return;
    nextButLock = true;
    startRoutine(NextButIE());
}

void UIManager::BankWaitingVictory() {
    if (victoryShow && victoryShow->object().activeInHierarchy()) BankVictory();
}

void UIManager::BankVictory() {
    if (victoryBanked) return;
    victoryBanked = true;
    int* balance = flowBalance();
    int credited = saturatingAdd(balance ? *balance : readStored(Stored::TotalMoney, 0), getMoney);
    if (balance) *balance = credited;
    PlayerPrefs::SetInt(NameCode::TotalMoney, credited);
    // The level is paid for: a quit during the coins must not replay it and pay it again.
    LevelNumbers level = LevelNumbersHook ? LevelNumbersHook() : LevelNumbers{};
    PlayerPrefs::SetInt(NameCode::LevelNum, saturatingAdd(level.totalLevelNum, 1));
    PlayerPrefs::Save();
}

engine::RoutineTask UIManager::NextButIE() {
    BankVictory();
    VibratorManager::Trigger(0);
    startRoutine(PickMoney(2));
    engine::tweensOf(scene())
        .scale(*UIMoneyEndPos, engine::Vec3(1.2f, 2.4f, 1), 0.3f)
        .loops(4, engine::LoopType::Yoyo);
    co_await engine::seconds(kNextLevelDelaySeconds);
    if (NextLevelHook)
        NextLevelHook();
    else
        engine::Log::error("UIManager: no level manager to load the next level");
    victoryShow->object().setActive(false);
    happyEffec->setActive(false);
    disappointEffect->setActive(false);
}
