#include "ball/PlayerController.h"

#include "ball/Food.h"
#include "ball/FoodPlacement.h"
#include "ball/Knockback.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/StoredNumber.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/physics/Volume.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

using engine::Space;
using engine::Vec3;

namespace {

constexpr int kMaxCapacityPerGrade = 10, kMaxCapacityBase = 290; // 300 at grade 1
constexpr float kResizeSeconds = 0.3f;
// Steering counts the finger's way across the screen, not pixels: each pixel constant is one of
// a 540-wide screen, so the same swipe steers alike on every phone and pixel density.
constexpr float kSteerScreenWidth = 540;
constexpr float kOffsetClamp = 20;                           // a frame, for the lean
constexpr float kSteerPixels = 110, kThrowSteerPixels = 100; // per world unit
constexpr float kSteerLimit = 2;                             // world units either side
constexpr float kObstacledRollDivisor = 3;                   // the roll slows to a third
constexpr float kSeatSeconds = 0.01f, kShedSeconds = 0.5f;
constexpr float kBigFoodScale = 1.5f; // a hit sheds every item this big, whatever its budget
constexpr float kRayBoxMargin = 0.1f;
// A pass that moves no item farther than this (a rounding's worth: a seated item's ray comes back
// to where it sits) and none into another container has nothing left to do.
constexpr float kSettledDrift = 1e-4f;
constexpr float kTrailBehind = 1;   // world units behind the follower
constexpr float kFallenBallBox = 1; // the edge of the solid box a missed ball falls with

// The active items below `root`, listed before any is touched: shedding and seating move them.
// An item carries one Food; asking each object for all of its own cost a list per item.
std::vector<Food*> gatherFood(const engine::Object& root) {
    std::vector<Food*> found;
    root.visit(false, [&](const engine::Object& o) {
        if (auto* food = o.get<Food>()) found.push_back(food);
        return true;
    });
    return found;
}

} // namespace

// Inverse of ScaleFor, apart from the truncation. With scale 1.5, minimum 50 and norm 100 this is
// 0.5 * 100 + 50 = 100, and ScaleFor(100, 50, 100) gives 1.5 back.
int PlayerController::CapacityFor(float scale, int minimum, int norm) {
    float capacity = (scale - 1.0f) * static_cast<float>(norm) + static_cast<float>(minimum);
    return static_cast<int>(capacity);
}

float PlayerController::ScaleFor(int capacity, int minimum, int norm) {
    return static_cast<float>(capacity - minimum) / static_cast<float>(norm) + 1.0f;
}

void PlayerController::onCreate() {
    SingletonManager::onCreate();
}

void PlayerController::onEnable() {
    transform().setLocalScale(Vec3(readStored(Stored::InitScale, 0)));
}

void PlayerController::onDisable() {
    Ondestroy();
}

void PlayerController::onStart() {
    isSickCream = false;
    move_x = 0;
    curAdsorbedFoodNum = 0;
    InitData();
}

void PlayerController::InitData() {
    minimumAdsorbedFoodNum = readStored(Stored::InitAdsorbNum, 0);
    maximumAdsorbedFoodNum =
        kMaxCapacityPerGrade * readStored(Stored::AdsorbNumGrade, 0) + kMaxCapacityBase;
    float scale = readStored(Stored::InitScale, 0);
    engine::tweensOf(scene()).scale(object(), scale, kResizeSeconds);
    // Uses the stored scale, not the transform, which the tween above brings there only after
    // kResizeSeconds.
    canAdsorbedFoodNum = CapacityFor(scale, minimumAdsorbedFoodNum, normAdsorbedFoodNum);
}

float PlayerController::ShellRadius() const {
    constexpr float kFoodShell = 1.45f; // carried food widens the ball by this factor
    float radius = icePlayer ? 0.5f * std::abs(icePlayer->transform().lossyScale().x) : 0;
    return curAdsorbedFoodNum > 0 ? radius * kFoodShell : radius;
}

void PlayerController::onUpdate() {
    playerScale = transform().localScale().x;
    float dt = scene().time().delta;
    auto* follower = object().getInParent<engine::SplineFollower>();

    if (trailEffect) {
        auto& trail = trailEffect->transform();
        float followerZ = follower ? follower->transform().position().z : transform().position().z;
        Vec3 at(transform().position().x, trail.localPosition().y, followerZ - kTrailBehind);
        trail.setPosition(at);
    }

    if (icePlayer) {
        if (follower && follower->speed != 0 && !Knockback::IsObstacled)
            icePlayer->transform().rotate(Vec3(dt * speed, 0, 0), Space::World);
        if (Knockback::IsObstacled)
            icePlayer->transform().rotate(Vec3(dt * speed / kObstacledRollDivisor, 0, 0),
                                          Space::World);
    }

    const engine::Input& input = *scene().service<engine::Input>();
    const auto& screen = *scene().service<engine::Screen>();
    Vec3 pointer(input.mousePosition() * (kSteerScreenWidth / float(screen.width)), 0);
    if (input.mouseDown(0)) {
        mousePos = pointer;
        move = true;
    }
    if (input.mouseUp(0) || input.mouseCancelled(0)) {
        move = false;
    } else if (move &&
               (State::gameState == GameState::Playing || State::gameState == GameState::Throw)) {
        Steer(pointer);
    }

    if (input.keyHeld(engine::Key::Z)) startRoutine(FoodNearPlayer());

    for (size_t k = 0; k < adsorbedGoNum.size() && k < outers.size(); ++k)
        adsorbedGoNum[k] = outers[k] ? outers[k]->transform().childCount() : 0;
}

void PlayerController::Steer(Vec3 pointer) {
    float t = std::clamp(scene().time().delta * offsetSpeed, 0.0f, 1.0f);
    // Eases offset toward this frame's pointer movement. From rest, 22 pixels in a 0.02 s frame at
    // offsetSpeed 10 give t = 0.2 and offset 4.4, which steers by 4.4 / 110 = 0.04 units.
    offset = offset + ((pointer - mousePos) - offset) * t;
    // Taken before the clamp: steering uses the full value, while the clamp limits the lean and
    // the value the next frame eases from.
    offset_x = offset.x;
    offset.x = std::clamp(offset.x, -kOffsetClamp, kOffsetClamp);
    move_x = move_x + offset_x / kSteerPixels;
    if (State::gameState == GameState::Throw) {
        move_x = std::clamp(move_x + offset_x / kThrowSteerPixels, -kSteerLimit, kSteerLimit);
    } else {
        move_x = std::clamp(move_x, -kSteerLimit, kSteerLimit);
        Vec3 local = transform().localPosition();
        moveToPos = Vec3(move_x, local.y, local.z);
        transform().setLocalPosition(moveToPos);
        if (icePlayer)
            icePlayer->transform().rotate(Vec3(0, 0, -offset.x / reverseRotateSpeed), Space::World);
    }
    mousePos = pointer;
    SelectFallFood();
}

// Every steering frame: the walk counts in place and lists only the items to move (almost
// always none), which move once their container's walk is over.
void PlayerController::SelectFallFood() {
    int sum = 0;
    LevelMessage* level = LevelMessage::Instance();
    for (auto it = outers.rbegin(); it != outers.rend(); ++it) {
        if (!*it) continue;
        leaving.clear();
        (*it)->visit(false, [&](engine::Object& o) {
            if (auto* food = o.get<Food>()) {
                if (food->volume && food->volume->isTrigger())
                    sum += food->attractNum;
                else
                    leaving.push_back(food);
            }
            return true;
        });
        if (!level || !level->foodFallPos) continue;
        for (Food* food : leaving)
            food->object().setParent(level->foodFallPos.get(), true);
    }
    curAdsorbedFoodNum = sum;
}

void PlayerController::ResizeToCapacity(std::function<void()> completed) {
    // For capacity 150, minimum 50 and norm 100 the ball goes to 2 and each item to 1 / 2, so the
    // two factors cancel and the food keeps its size.
    float toScale = ScaleFor(canAdsorbedFoodNum, minimumAdsorbedFoodNum, normAdsorbedFoodNum);
    auto& tweens = engine::tweensOf(scene());
    engine::Tween sequence = tweens.sequence();
    sequence.append(tweens.scale(object(), toScale, kResizeSeconds));
    if (childs) {
        for (Food* food : gatherFood(*childs))
            sequence.join(tweens.scale(food->object(), 1.0f / toScale, kResizeSeconds));
    }
    sequence.onComplete([done = std::move(completed)] {
        if (done) done();
    });
}

// fn may reparent items, since a container's list is complete before fn sees its first item.
template <class Fn> void PlayerController::ForEachOutermost(Fn&& fn) {
    for (auto it = outers.rbegin(); it != outers.rend(); ++it) {
        if (!*it) continue;
        for (Food* food : gatherFood(**it))
            fn(*food);
    }
}

void PlayerController::ShedItem(Food& food) {
    fallGo.emplace_back(&food.object());
    food.FoodFall();
}

void PlayerController::ReanchorFallen() {
    LevelMessage* level = LevelMessage::Instance();
    for (auto& item : fallGo)
        if (item && level && level->foodFallPos) item->setParent(level->foodFallPos.get(), true);
}

engine::RoutineTask PlayerController::FoodNearPlayer() {
    SeatAllOnce();
    co_await engine::seconds(kSeatSeconds);
}

// Containers from the ball outward: each item of one casts a ray toward the centre while the
// containers beyond are inactive, and sits on what it hits.
void PlayerController::SeatAllOnce() {
    auto& physics = *scene().service<engine::PhysicsWorld>();
    physics.syncTransforms(); // the ball moved since the step
    // Only the items move. Every ray runs from an item toward the centre, starting a centimetre
    // behind the item: the box of the centre and the items holds them all.
    engine::Vec3 centre = icePlayer->transform().position();
    engine::Vec3 lo = centre, hi = centre;
    std::vector<std::vector<Food*>> crowd(outers.size());
    SettledPass now{scene().time().frame, centre, transform().localScale().x, curAdsorbedFoodNum};
    for (size_t k = 0; k < outers.size(); ++k) {
        if (outers[k]) crowd[k] = gatherFood(*outers[k]);
        now.counts.push_back(crowd[k].size());
        for (Food* food : crowd[k]) {
            now.items.push_back(food->transform().position());
            lo = glm::min(lo, now.items.back());
            hi = glm::max(hi, now.items.back());
        }
    }
    if (now == settled) return;
    settled = {};
    physics.focusRays(lo - engine::Vec3(kRayBoxMargin), hi + engine::Vec3(kRayBoxMargin));
    for (auto& outer : outers)
        if (outer) outer->setActive(false);
    // A container's items are the ones gathered above until an item moves into it; nothing
    // else touches a container before its turn.
    std::vector<bool> joined(outers.size(), false);
    bool still = true;
    for (size_t k = 0; k < outers.size(); ++k) {
        if (!outers[k]) continue;
        outers[k]->setActive(true);
        if (joined[k]) crowd[k] = gatherFood(*outers[k]);
        for (Food* food : crowd[k]) {
            engine::Vec3 from = food->transform().position();
            engine::Vec3 dir = centre - from;
            auto hit = castTowardBall(physics, from, dir, engine::PhysicsWorld::unlimited);
            if (!hit) continue;
            int layer = hit->object->layer();
            if (layer < NameCode::LayerPlayer || layer >= NameCode::LayerOuter8) continue;
            seatOnBall(*food, *hit, dir, *this, physics);
            size_t into = static_cast<size_t>(layer - NameCode::LayerPlayer);
            if (into > k && into < joined.size()) joined[into] = true;
            engine::Vec3 moved = food->transform().position() - from;
            still = still && into == k && glm::dot(moved, moved) <= kSettledDrift * kSettledDrift;
        }
    }
    if (!still) return;
    // As the pass left them: the next pass compares what it finds with this.
    settled = std::move(now);
    settled.items.clear();
    for (auto& outer : outers)
        if (outer)
            for (Food* food : gatherFood(*outer))
                settled.items.push_back(food->transform().position());
}

// Sheds in two passes: first what is too big for the ball's current scale, then the outermost
// items until the load fits. ShedItem lowers curAdsorbedFoodNum, so the second test changes as it
// goes: with 25 carried, capacity 20 and items worth 3, the load falls to 22, then 19, and the
// rest stay.
engine::RoutineTask PlayerController::FoodsFall() {
    ForEachOutermost([this](Food& food) {
        if (food.adsorbedScale > playerScale) ShedItem(food);
    });
    ForEachOutermost([this](Food& food) {
        if (curAdsorbedFoodNum > canAdsorbedFoodNum) ShedItem(food);
    });
    co_await engine::seconds(kShedSeconds);
    ReanchorFallen();
}

// Big items go first and use up part of subNum. sum also grows for items that stay, so the first
// one over the budget ends the shedding: with subNum 6, no big items and values 3, 2, 2, 1 the
// sums are 3, 5, 7, 8 and only the first two fall.
engine::RoutineTask PlayerController::FallFoodByObstacle(int subNum) {
    int sum = 0;
    ForEachOutermost([&](Food& food) {
        if (food.adsorbedScale < kBigFoodScale) return;
        sum += food.attractNum;
        ShedItem(food);
    });
    ForEachOutermost([&](Food& food) {
        sum += food.attractNum;
        if (sum <= subNum) ShedItem(food);
    });
    co_await engine::seconds(kShedSeconds);
    ReanchorFallen();
}

// icePlayer must be set. FoodFall is called directly, so these items are not listed in fallGo and
// no ReanchorFallen follows.
void PlayerController::AllFoodFall() {
    icePlayer->add<engine::BoxVolume>(engine::Vec3(kFallenBallBox), false);
    icePlayer->add<engine::Body>(true);
    ForEachOutermost([](Food& food) { food.FoodFall(); });
}
