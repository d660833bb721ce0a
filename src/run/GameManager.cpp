#include "run/GameManager.h"

#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "ui/UIManager.h"

using engine::Vec3;

void GameManager::onCreate() {
    State::gameState = GameState::Ready;
    SingletonManager::onCreate();
}

void GameManager::onStart() {
    Init();
    vcBodyV3 = Vec3(0, 6.5f, -3.5f);
    vcAimV3 = Vec3(0, 2.78f, 1);
    moveX = 0;
    moveXLock = false;
}

void GameManager::Init() {
    State::gameState = GameState::Ready;
    if (EvolutionManager* upgrades = EvolutionManager::Instance())
        upgrades->object().setActive(true);
    if (UIManager* ui = UIManager::Instance()) {
        ui->progress->object().parent()->setActive(false);
        ui->progress->fillAmount = 0;
    }
    playerCtr = PlayerController::Instance();
    splineCtr = playerCtr->object().getInParent<engine::SplineFollower>();
    splineCtr->speed = 0;
    vCamera_1->body.zDamping = 0;
    vcBodyV3 = vCamera_1->body.trackedObjectOffset;
    vcAimV3 = vCamera_1->aim.trackedObjectOffset;
    ChangeVCPriority(0, 1, 0);
    vCamera_1->follow = &splineCtr->object();
    vCamera_1->lookAt = &splineCtr->object();
    vCamera_2->follow.reset();
    vCamera_2->lookAt.reset();
}

void GameManager::onUpdate() {
    // Developer keys and the throw steps join this frame step with the finale.
    totalMoney = PlayerPrefs::GetInt(NameCode::TotalMoney, 0);
    if (State::gameState == GameState::Ready) {
        const auto& input = *scene().service<engine::Input>();
        if (input.touchCount() > 0) {
            const engine::Touch& touch = input.touch(0);
            auto* events = scene().service<engine::EventSystem>();
            bool overUI = events && events->isPointerOverUI(touch.fingerId);
            if (touch.phase == engine::TouchPhase::Began && !overUI) GameStart();
        }
    }
}

void GameManager::GameStart() {
    State::gameState = GameState::Playing;
    if (UIManager* ui = UIManager::Instance()) ui->progress->object().parent()->setActive(true);
    splineCtr->onEndReached.add([this] { ArriveDestination(); }, this);
    vCamera_1->body.zDamping = 1;
    if (EvolutionManager* upgrades = EvolutionManager::Instance()) upgrades->Hide();
    splineCtr->speed = kRunSpeed;
    ChangeVCPriority(1, 0, kRunBlendSeconds);
}

void GameManager::ChangeVCPriority(int p1, int p2, float time) {
    mainCamera->defaultBlendSeconds = time;
    vCamera_1->setPriority(p1);
    vCamera_2->setPriority(p2);
}

void GameManager::ArriveDestination() {
    engine::Log::info("ArriveDestination");
    State::gameState = GameState::Throw;
    if (UIManager* ui = UIManager::Instance()) ui->progress->object().parent()->setActive(false);
    splineCtr->speed = 0;
    splineCtr->setEnabled(false);
    engine::tweensOf(scene()).moveX(playerCtr->object(), 0, 0.3f);
    playerCtr->move_x = 0;
    vcBody = &vCamera_1->body;
    vcAim = &vCamera_1->aim;
}
