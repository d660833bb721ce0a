#include "devtools/AutoPlayer.h"

#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/Volume.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "track/Door.h"
#include "track/Obstacle.h"
#include "track/Thorn.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

namespace {

const char* stateName(GameState s) {
    switch (s) {
    case GameState::Ready:
        return "Ready";
    case GameState::Playing:
        return "Playing";
    case GameState::Throw:
        return "Throw";
    case GameState::Throwing:
        return "Throwing";
    case GameState::Finish:
        return "Finish";
    case GameState::Completed:
        return "Completed";
    }
    return "?";
}

// Hazards swing or slide one unit from where they stand; the ball keeps this much more room.
constexpr float kHazardTravel = 1, kHazardMargin = 0.15f;
constexpr float kSteerLimit = 2;  // the steering position's range
constexpr float kMarkStep = 0.5f; // world units between the marks placing items along the track
// How far along the track an item may lie beyond the stretch planned for and still be in it:
// the stretch is measured straight down the ball's heading, and items stand off the centre line
// and move a little.
constexpr float kNearMargin = 4;

} // namespace

void AutoPlayer::onStart() {
    logState();
}

void AutoPlayer::logState() {
    lastState = State::gameState;
    engine::Log::info("autoplay: state {} (frame {})", stateName(lastState), scene().time().frame);
    PlayerController* ctr = PlayerController::Instance();
    if (lastState == GameState::Throw && ctr) {
        foodAtEnd = ctr->curAdsorbedFoodNum;
        capacityAtEnd = ctr->canAdsorbedFoodNum;
        balanceAtEnd = PlayerPrefs::GetInt(NameCode::TotalMoney, 0);
        // Drawn afresh from the seed and the level's number: a level throws alike whether it
        // is the first of a process (a --level start, a screenshot) or comes after others.
        int level = LevelManager::Instance() ? LevelManager::Instance()->totalLevelNum : 0;
        engine::Random draw(seed_ + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(level));
        aimTarget = draw.range(-aimSpread, aimSpread) + draw.range(-aimSpread, aimSpread);
        aimSeen = false;
    }
    if (lastState == GameState::Throw && ctr && LevelMessage::Instance())
        engine::Log::info("autoplay: end of \"{}\": food carried {}, capacity {}, scale {:.2f}",
                          LevelMessage::Instance()->object().name(), ctr->curAdsorbedFoodNum,
                          ctr->canAdsorbedFoodNum, ctr->transform().localScale().x);
}

void AutoPlayer::touch(engine::InputEvent::Kind kind, engine::Vec2 at) {
    scene().service<engine::Input>()->push({kind, 0, engine::Key::None, at});
}

bool AutoPlayer::buyUpgrade() {
    EvolutionManager* panel = EvolutionManager::Instance();
    if (!panel || !panel->object().activeInHierarchy()) return false;
    engine::Button* cheapest = nullptr;
    int lowest = 0, money = PlayerPrefs::GetInt(NameCode::TotalMoney, 0);
    for (const EvolutionManager::Upgrade& upgrade : EvolutionManager::Upgrades()) {
        engine::Button* button = (panel->*upgrade.button).get();
        int price = EvolutionManager::kPricePerGrade * PlayerPrefs::GetInt(upgrade.grade.key, 1);
        if (!button || !button->acceptsPresses() || price > money) continue;
        if (!cheapest || price < lowest) cheapest = button, lowest = price;
    }
    if (!cheapest) return false;
    // Below the overlay canvas world positions are screen pixels.
    engine::Vec2 at(cheapest->transform().position());
    touch(engine::InputEvent::Kind::TouchDown, at);
    touch(engine::InputEvent::Kind::TouchUp, at);
    return true;
}

void AutoPlayer::survey(const engine::Transform& follower) {
    items.clear();
    alongTrack.clear();
    foodItems.clear();
    LevelMessage* level = LevelMessage::Instance();
    surveyed = level ? &level->object() : nullptr;
    engine::Object* list = level ? level->object().find("Items") : nullptr;
    along = follower.object().get<engine::SplineFollower>();
    const engine::SplinePath* path = along ? along->path.get() : nullptr;
    if (!list || !path) return;
    // The track every half unit, in world space, to tell each item where along it it lies.
    const engine::Spline& spline = path->spline();
    std::vector<engine::Vec3> marks;
    for (float d = 0; d <= spline.length() + kMarkStep / 2; d += kMarkStep)
        marks.push_back(path->transform().transformPoint(spline.position(d)));
    for (engine::Object* o : list->children()) {
        bool hazard = o->get<Obstacle>() || o->get<Thorn>();
        Food* food = o->get<Food>();
        Door* door = o->get<Door>();
        if (!hazard && !food && !door) continue;
        auto index = static_cast<uint32_t>(items.size());
        items.push_back({o->get<engine::BoxVolume>(), food, door});
        if (food) foodItems.emplace(o, index);
        engine::Vec3 at = o->transform().position();
        size_t nearest = 0;
        for (size_t m = 1; m < marks.size(); ++m)
            if (glm::distance2(marks[m], at) < glm::distance2(marks[nearest], at)) nearest = m;
        alongTrack.push_back({static_cast<float>(nearest) * kMarkStep, index});
    }
    std::sort(alongTrack.begin(), alongTrack.end(),
              [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
}

void AutoPlayer::gatherNear() {
    near.clear();
    if (!along) return;
    float at = along->distance();
    auto from = std::lower_bound(alongTrack.begin(), alongTrack.end(), at - 1 - kNearMargin,
                                 [](const Placed& p, float d) { return p.distance < d; });
    for (auto it = from; it != alongTrack.end() && it->distance <= at + lookAhead + kNearMargin;
         ++it)
        near.push_back(it->item);
    // Food that fell lies wherever it came down.
    if (engine::Object* fallen = LevelMessage::Instance()->foodFallPos.get())
        for (const engine::Object* o : fallen->children())
            if (auto found = foodItems.find(o); found != foodItems.end())
                near.push_back(found->second);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
}

float AutoPlayer::chooseLane() {
    PlayerController* ctr = PlayerController::Instance();
    LevelMessage* level = LevelMessage::Instance();
    if (!ctr || !level) return 0;
    const engine::Transform& follower = *ctr->transform().parent();
    if (surveyed.get() != &level->object()) survey(follower);
    engine::Vec3 origin = follower.position(), forward = follower.forward(),
                 right = follower.right();

    hazards.clear();
    gatherNear();
    float gateNear = 1e9f, gateX = 0, foodScore = 0, foodX = 0;
    for (uint32_t index : near) {
        const Item& item = items[index];
        const engine::BoxVolume* volume = item.volume.get();
        if (!volume || !volume->isActiveAndEnabled()) continue;
        const Door* door = item.door.get();
        // Food on the ball or too big to take counts for nothing: passed over before its place is
        // read (which would bring the world matrices of all the food on the ball up to date).
        const Food* food = door ? nullptr : item.food.get();
        if (food && (food->isByAdsorb || food->adsorbedScale > ctr->playerScale)) continue;
        engine::Vec3 rel = volume->transform().position() - origin;
        float ahead = glm::dot(rel, forward), across = glm::dot(rel, right);
        if (ahead < -1.0f || ahead > lookAhead) continue;
        if (!food && !door) {
            // Wherever its swing or slide (one unit) takes it while the ball goes by.
            float half = volume->size().x / 2 + kHazardTravel;
            hazards.push_back({across - half, across + half});
        } else if (door) {
            const Door::Kind* kind = Door::FindKind(door->doorType);
            if (kind && kind->raises && ahead < gateNear) gateNear = ahead, gateX = across;
        } else {
            float weight = static_cast<float>(food->attractNum) / (1 + ahead);
            foodScore += weight;
            foodX += weight * across;
        }
    }
    float wanted = gateNear < 1e9f ? gateX : foodScore > 0 ? foodX / foodScore : 0;
    if (hazards.empty()) return wanted;
    // The lane nearest the wanted one that keeps the ball clear of every hazard ahead; with
    // none clear, the one with the most room.
    float radius = 0.5f * ctr->playerScale + kHazardMargin;
    float best = wanted, bestCost = 1e9f;
    for (float x = -kSteerLimit; x <= kSteerLimit + 1e-3f; x += 0.05f) {
        float room = 1e9f;
        for (const Span& h : hazards)
            room = std::min(room, std::abs(x - std::clamp(x, h.lo, h.hi)));
        float cost = room >= radius ? std::abs(x - wanted) : 100 + (radius - room) * 10;
        if (cost < bestCost) bestCost = cost, best = x;
    }
    return best;
}

void AutoPlayer::onUpdate() {
    using Kind = engine::InputEvent::Kind;
    if (State::gameState != lastState) {
        logState();
        if (lastState == GameState::Ready) readyFrames = 0, nextPressed = false, shopping = true;
    }
    const auto* screen = scene().service<engine::Screen>();
    switch (State::gameState) {
    case GameState::Ready:
        ++readyFrames;
        // A tap shows next frame and the panel refreshes its prices the frame after.
        if (shopping && ++framesSinceTap > 3) {
            shopping = buyUpgrade();
            framesSinceTap = 0;
        }
        if (!shopping && readyFrames >= startDelayFrames && !fingerDown) {
            finger = {screen->width * 0.5f, screen->height * 0.55f};
            touch(Kind::TouchDown, finger);
            fingerDown = true;
        }
        break;
    case GameState::Playing:
        if (fingerDown) {
            // A finger nudging the ball toward its lane, as fast as a quick thumb would.
            float lane = std::clamp(chooseLane(), -2.0f, 2.0f);
            float error = lane - PlayerController::Instance()->move_x;
            finger.x += std::clamp(error * 60.0f, -25.0f, 25.0f);
            touch(Kind::TouchMove, finger);
        }
        break;
    case GameState::Throw:
        aim();
        break;
    case GameState::Completed:
        if (!nextPressed && victoryShowing()) {
            nextPressed = true;
            startRoutine(pressNext());
        }
        break;
    default:
        break;
    }
}

void AutoPlayer::aim() {
    // The finger lifted now is read next frame, one swing step on: release on the step that
    // lands closest to the target.
    float now = GameManager::Instance()->aimValue();
    float next = now + (now - lastAim);
    bool seen = aimSeen;
    aimSeen = true;
    lastAim = now;
    float halfStep = GameManager::kSwingSpeed * scene().time().delta / 2;
    if (!seen || !fingerDown || std::abs(next - aimTarget) > halfStep) return;
    touch(engine::InputEvent::Kind::TouchUp, finger);
    fingerDown = false;
}

bool AutoPlayer::victoryShowing() const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->victoryShow && ui->victoryShow->object().activeInHierarchy();
}

std::optional<engine::Vec2> AutoPlayer::tapPoint(const engine::Object& button) const {
    if (!button.activeInHierarchy()) return std::nullopt;
    // Below a screen canvas world positions are screen pixels; the button's pivot is its centre.
    engine::Vec3 centre = button.transform().position();
    engine::Vec2 at{centre.x, centre.y};
    const auto* ui = scene().service<engine::Ui>();
    if (ui->hitTest(at).button != button.get<engine::Button>()) return std::nullopt;
    return at;
}

// Presses the victory screen's Next button as a finger would, down and up in two frames (again
// if the press was lost), then waits for the next level.
engine::RoutineTask AutoPlayer::pressNext() {
    using Kind = engine::InputEvent::Kind;
    UIManager* ui = UIManager::Instance();
    engine::Ref<engine::Object> button = ui->victoryShow->object().find("Card/NextButton");
    engine::Object* finished = LevelManager::Instance()->GetCurrentLevel();
    if (fingerDown) { // the throw went without the lift
        touch(Kind::TouchUp, finger);
        fingerDown = false;
        co_await engine::nextFrame();
    }
    std::optional<engine::Vec2> at;
    while (button && !ui->NextButLocked()) {
        co_await engine::until([&] { return !button || (at = tapPoint(*button)).has_value(); });
        if (!button) break;
        touch(Kind::TouchDown, *at);
        co_await engine::nextFrame();
        touch(Kind::TouchUp, *at);
        co_await engine::nextFrame(); // the click lands in this frame's UI phase
        co_await engine::nextFrame();
    }
    report(); // the click has credited the reward
    co_await engine::until(
        [finished] { return LevelManager::Instance()->GetCurrentLevel() != finished; });
    ++levelsFinished_;
}

void AutoPlayer::report() {
    const LevelManager& levels = *LevelManager::Instance();
    LevelRecord r;
    r.level = levels.totalLevelNum;
    r.templateName = levels.GetCurrentLevel()->name();
    r.rating = LevelMessage::Instance()->textPro->text;
    r.food = foodAtEnd;
    r.capacity = capacityAtEnd;
    r.reward = UIManager::Instance()->getMoney;
    r.balance = saturatingAdd(balanceAtEnd, r.reward);
    for (const EvolutionManager::Upgrade& upgrade : EvolutionManager::Upgrades())
        r.grades.push_back(PlayerPrefs::GetInt(upgrade.grade.key, 1));
    records_.push_back(r);
    if (!printLevels) return;
    fmt::print("Level {} {}: food {}/{}, {}, reward +{}, balance {}\n", r.level, r.templateName,
               r.food, r.capacity, r.rating, r.reward, r.balance);
    std::fflush(stdout);
}
