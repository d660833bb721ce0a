/*
 * Takes a level from the waiting state through the run and the aimed throw to the rating of the
 * landing. A touch off the UI starts the run, the end of the track opens the aiming, and a release
 * sends the ball along an arc whose completion callback rates it. State::gameState decides which
 * step onUpdate may take, and moveX carries the aim from the swing through the marker line and the
 * throw to the rating. Init must run before the rest, since it finds the player and the spline
 * follower the other steps use.
 */
#include "run/GameManager.h"

#include "audio/Feedback.h"
#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "run/FallAside.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

using engine::Vec3;

namespace {

constexpr float kSwingTurn = 2; // world units
constexpr float kPathLift = 2, kPathArc = 6;
constexpr float kLineHoldSeconds = 0.5f;
constexpr float kLabelPulseScale = 0.8f, kLabelPulseSeconds = 0.5f;
constexpr float kSickSpeed = 1.8f, kCryingSpeed = 1.2f;
constexpr int kDeveloperMoney = 1000;
constexpr float kVictoryCameraDistance = 3; // world units

} // namespace

void GameManager::onCreate() {
    State::gameState = GameState::Ready;
    SingletonManager::onCreate();
}

void GameManager::onStart() {
    Init();
    // Set after Init, which stores the camera's present offsets in these same two fields; in the
    // other order these values would be lost. RestoreRunCamera later puts them back on the camera.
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
    if (devKeys) KeyTest();
    // Read again each frame, so a change of the stored money made elsewhere reaches this field.
    totalMoney = readStored(Stored::TotalMoney, 0);
    const auto& input = *scene().service<engine::Input>();
    auto* events = scene().service<engine::EventSystem>();
    if (State::gameState == GameState::Ready && input.touchCount() > 0) {
        const engine::Touch& touch = input.touch(0);
        bool overUI = events && events->isPointerOverUI(touch.fingerId);
        if (touch.phase == engine::TouchPhase::Began && !overUI) GameStart();
    }
    // A press that began on a button (the settings gear) is the button's: its release throws
    // nothing. The mouse is the first finger too, so either pointer may be the one on it.
    if (input.mouseDown(0)) {
        bool fingerOnUI = input.touchCount() > 0 &&
                          input.touch(0).phase == engine::TouchPhase::Began && events &&
                          events->isPointerOverUI(input.touch(0).fingerId);
        // Written only on a press and kept until the next one, so that AimStep can still tell at
        // the release where the press began.
        pressOnUI = fingerOnUI || (events && events->isPointerOverUI(-1));
    }
    float dt = scene().time().delta;
    if (State::gameState == GameState::Throw) AimStep(dt);
}

void GameManager::KeyTest() {
    using engine::Key;
    const auto& input = *scene().service<engine::Input>();
    if (input.keyDown(Key::W)) splineCtr->speed += 3;
    if (input.keyDown(Key::S)) splineCtr->speed -= 3;
    if (input.keyDown(Key::X)) splineCtr->speed = 0;
    if (input.keyDown(Key::M)) {
        totalMoney = saturatingAdd(readStored(Stored::TotalMoney, 0), kDeveloperMoney);
        PlayerPrefs::SetInt(NameCode::TotalMoney, totalMoney);
        PlayerPrefs::Save();
        UIManager* ui = UIManager::Instance();
        if (ui && ui->moneyText) ui->moneyText->text = std::to_string(totalMoney);
    }
    // Only a run under way can be ended: from Ready or the victory card, a forced throw would
    // show the last level's reward again and Next would pay it twice.
    bool running = State::gameState == GameState::Playing || State::gameState == GameState::Throw;
    if (!running) return;
    if (input.keyDown(Key::R)) State::gameState = GameState::Completed;
    if (input.keyDown(Key::Q)) {
        engine::Ref<LevelMessage> level = LevelMessage::Instance();
        // Lands wherever the aim stands now and skips Rating, so no reward is set and no label
        // shown. The flight outlasts this call, so the level is held by a Ref and tested on
        // landing.
        Throw(engine::Ease::InCirc, moveX, [level] {
            if (level) level->girlAnim->setTrigger(NameCode::HappyAnim);
        });
    }
}

void GameManager::AimStep(float dt) {
    // The aim moves before the release is tested, so a throw uses this frame's aim, the same one
    // the markers are given.
    moveX = Swing(moveX, moveXLock, dt);
    startRoutine(LinePoint());

    // Only the release counts: the press may have begun while the ball was still running.
    if (!scene().service<engine::Input>()->mouseUp(0) || pressOnUI) return;
    float releaseAim = moveX;
    // A hit lands exactly at the aim; a miss is moved outward until the ball clears the girl.
    float endX = IsHit(moveX) ? moveX : MissLanding(moveX, playerCtr->ShellRadius());
    engine::Ref<GameManager> self = this;
    Throw(engine::Ease::InQuad, endX, [self, releaseAim] {
        if (self) self->Rating(releaseAim);
    });
}

// Moves the aim one frame along its back-and-forth path. The direction turns only once the aim has
// passed kSwingTurn on either side, so the aim runs a little beyond it; kSwingLimit is the hard
// bound of the result.
float GameManager::Swing(float aim, bool& decreasing, float dt) {
    if (aim > kSwingTurn)
        decreasing = true;
    else if (aim < -kSwingTurn)
        decreasing = false;
    float moved = decreasing ? aim - dt * kSwingSpeed : aim + dt * kSwingSpeed;
    if (moved >= -kSwingLimit && moved <= kSwingLimit) return moved;
    // A slow frame (from 0.05 s at a turning point) carries the aim past a limit: it reflects
    // there and swings on, as many times as the frame holds, instead of stopping out of range.
    const float span = 2 * kSwingLimit;
    // Folds the path onto one there-and-back period of twice the span. With limit L, a moved value
    // of L + 0.3 gives 2L + 0.3, which is past the span 2L, so it mirrors to 2L - 0.3 and returns
    // L - 0.3 with the direction flipped.
    float fold = std::fmod(moved + kSwingLimit, 2 * span);
    // fmod keeps the sign of its first operand, so a value below the lower limit comes out
    // negative and is shifted up by one period.
    if (fold < 0) fold += 2 * span;
    if (fold > span) {
        fold = 2 * span - fold;
        decreasing = !decreasing;
    }
    return fold - kSwingLimit;
}

void GameManager::Throw(engine::Ease ease, float endX, std::function<void()> landed) {
    // Leaving the Throw state stops AimStep, so a second release cannot throw again and moveX
    // keeps its release value for Rating.
    State::gameState = GameState::Throwing;
    Feedback::Throw();
    vCamera_1->follow = &playerCtr->object();
    vCamera_1->lookAt = &playerCtr->object();
    // Sends the aiming markers back to their parents' origins, ending the drawn line.
    for (const auto& marker : gos)
        if (marker) marker->transform().setLocalPosition(Vec3(0));
    std::vector<Vec3> path =
        ArcPath(playerCtr->transform().position(),
                LevelMessage::Instance()->iceCreamT->transform().position(), endX, false);
    engine::tweensOf(scene())
        .path(playerCtr->object(), path, kFlightSeconds)
        .ease(ease)
        .onComplete(std::move(landed));
}

std::vector<Vec3> GameManager::PathLine() {
    return ArcPath(playerCtr->transform().position(),
                   LevelMessage::Instance()->iceCreamT->transform().position(), moveX,
                   State::gameState == GameState::Throw);
}

// Gives the arc from p to q, with endX in place of q.x. The control point lies halfway between the
// ends, raised by kPathArc: for p.y = 1 and q.y = 3 without aiming, the arc starts at y 3, ends at
// y 3 and has its control point at (3 + 3) / 2 + 6 = 12 - 3 = 9. While aiming, the end is lifted
// by kAimEndLift.
std::vector<Vec3> GameManager::ArcPath(Vec3 p, Vec3 q, float endX, bool aiming) {
    float e = aiming ? q.y + kAimEndLift : q.y;
    Vec3 start(p.x, p.y + kPathLift, p.z);
    Vec3 end(endX, e, q.z);
    Vec3 control((p.x + endX) / 2, (p.y + kPathLift + e) / 2 + kPathArc, (p.z + q.z) / 2);
    return Bezier::Bezier2Path(start, control, end);
}

// Keeps the side of the aim and widens it only when it is too close. With a clearance of 1.6, an
// aim of -1.2 becomes -1.6 and an aim of 2 stays 2; an aim of exactly 0 goes to the positive side.
float GameManager::MissLanding(float aim, float ballRadius) {
    float clear = FallAside::Clearance(ballRadius);
    return aim < 0 ? std::min(aim, -clear) : std::max(aim, clear);
}

engine::RoutineTask GameManager::LinePoint() {
    // Markers pair up: a present entry's successor takes the point. A short list places what it
    // has and stops at its end.
    size_t j = 0;
    for (const Vec3& point : PathLine()) {
        if (j >= gos.size()) break;
        // An empty entry uses up the current point as well as its own slot, so the next point goes
        // to a later pair.
        if (!gos[j]) {
            ++j;
            continue;
        }
        // With four markers present, the first point goes to index 1 and the second to index 3.
        if (j + 1 < gos.size() && gos[j + 1]) gos[j + 1]->transform().setPosition(point);
        j += 2;
    }
    co_await engine::seconds(kLineHoldSeconds);
}

// 30 pieces of food at an income factor of 1.5 give 1.5 * 60 + 100 = 190. A factor of 0, the
// default Rating reads, leaves the flat 100.
int GameManager::Reward(int carriedFood, float mulIncome) {
    float food = static_cast<float>(2 * carriedFood);
    return saturatingInt(mulIncome * food + 100.0f);
}

bool GameManager::IsHit(float aim) {
    double v = aim;
    return v >= -kHitWindow && v <= kHitWindow;
}

const char* GameManager::Grade(float releaseAim) {
    double r = releaseAim;
    // Tested in this order, so a release inside both windows gets the first grade; the bounds
    // themselves count as inside.
    if (r >= -kPerfectWindow && r <= kPerfectWindow) return "PEFECT!";
    if (r >= -kAmazingWindow && r <= kAmazingWindow) return "AMAZING!";
    return "NICE!";
}

void GameManager::Rating(float releaseAim) {
    LevelMessage& level = *LevelMessage::Instance();
    // Counted before the hit test, so a miss is paid the same, and the food dropped further down
    // no longer changes it. The amount is only handed to the UI here, not added to the stored
    // money.
    int reward = Reward(playerCtr->curAdsorbedFoodNum, readStored(Stored::InitMulIncome, 0));
    if (UIManager* ui = UIManager::Instance()) {
        ui->getMoney = reward;
        if (ui->getMoneyCount) ui->getMoneyCount->text = fmt::format("+{}", reward);
    }

    engine::Object& label = level.textPro->object();
    label.setActive(true);
    label.transform().lookAt(vCamera_1->transform().position());
    Vec3 euler = label.transform().eulerAngles();
    // lookAt has turned the label towards the camera; the half turn about y makes its other side
    // face it.
    label.transform().setEulerAngles({euler.x, euler.y - 180, euler.z});
    auto pulse = [&label] {
        engine::tweensOf(label)
            .scale(label, Vec3(kLabelPulseScale), kLabelPulseSeconds)
            .loops(-1, engine::LoopType::Yoyo);
    };

    engine::Animator& girl = *level.girlAnim;
    Feedback::Rated(IsHit(moveX));
    if (IsHit(moveX)) {
        level.textPro->text = Grade(releaseAim);
        pulse();
        level.iceOnEffect->play();
        // Sick cream changes only the girl's reaction; the grade and the reward stay as they are.
        if (playerCtr->isSickCream) {
            girl.speed = kSickSpeed;
            girl.setTrigger(NameCode::SickAnim);
        } else {
            girl.setTrigger(NameCode::HappyAnim);
        }
    } else {
        level.textPro->text = "REGRETTABLE!";
        pulse();
        playerCtr->AllFoodFall();
        girl.setTrigger(NameCode::CryingAnim);
        girl.speed = kCryingSpeed;
    }
}

void GameManager::GameStart() {
    State::gameState = GameState::Playing;
    if (UIManager* ui = UIManager::Instance()) ui->progress->object().parent()->setActive(true);
    // Reached only from the Ready state, which the first line leaves, so one start adds one
    // handler.
    splineCtr->onEndReached.add([this] { ArriveDestination(); }, this);
    vCamera_1->body.zDamping = 1;
    if (EvolutionManager* upgrades = EvolutionManager::Instance()) upgrades->Hide();
    splineCtr->speed = kRunSpeed;
    ChangeVCPriority(1, 0, kRunBlendSeconds);
}

void GameManager::ChangeVCPriority(int p1, int p2, float time) {
    // Set before the priorities, so the switch they cause finds its blend time in place.
    mainCamera->defaultBlendSeconds = time;
    vCamera_1->setPriority(p1);
    vCamera_2->setPriority(p2);
}

void GameManager::RestoreRunCamera() {
    if (!vcBody || !vcAim) return; // unset only after a developer throw before any track end
    vcBody->trackedObjectOffset = vcBodyV3;
    vcAim->trackedObjectOffset = vcAimV3;
    vcBody->cameraDistance = kVictoryCameraDistance;
}

void GameManager::ArriveDestination() {
    engine::Log::info("ArriveDestination");
    // From the next onUpdate this lets AimStep swing the aim and accept a release.
    State::gameState = GameState::Throw;
    if (UIManager* ui = UIManager::Instance()) ui->progress->object().parent()->setActive(false);
    splineCtr->speed = 0;
    // The follower is switched off as well as stopped, leaving the ball's own tweens to move it
    // from here.
    splineCtr->setEnabled(false);
    engine::tweensOf(scene()).moveX(playerCtr->object(), 0, 0.3f);
    playerCtr->move_x = 0;
    // These point into vCamera_1, so RestoreRunCamera changes that camera itself; until the first
    // arrival they are unset and it does nothing.
    vcBody = &vCamera_1->body;
    vcAim = &vCamera_1->aim;
}
