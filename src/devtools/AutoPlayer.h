// The built-in player of --autoplay: while the level waits it buys upgrades as a player would
// (the cheapest one it can afford, tap by tap on the button), then taps to start and drags like a
// finger would, all through the same input queue a real touch screen fills. It looks a few units
// down the track: it keeps the ball clear of obstacles and thorns, takes the raising gate of a
// pair and otherwise steers for food. At the end it lifts the finger near the centre of the swing,
// with a seeded spread so every rating comes up over many levels, and presses Next on the victory
// screen. Logs each game state it passes, so a headless run reads as the road of a level.
#pragma once

#include "core/BaseBehaviour.h"
#include "core/State.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Volume.h"
#include "platform/spline/SplineFollower.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Door;
class Food;

class AutoPlayer : public BaseBehaviour {
public:
    int startDelayFrames = 30; // frames in Ready before the tap
    float lookAhead = 9;       // world units down the track it plans for
    float aimSpread = 0.22f;   // world units; the release aim is the sum of two draws in +-this
    bool printLevels = false;  // one line per finished level on standard output

    int levelsFinished() const { return levelsFinished_; }
    // Its own draws: the game's random numbers stay the same with or without it, so its
    // recorded input replays without it.
    void seed(uint64_t s) { seed_ = s; }

    // One finished level as the balance table shows it.
    struct LevelRecord {
        int level = 0;
        std::string templateName, rating;
        int food = 0, capacity = 0, reward = 0, balance = 0;
        std::vector<int> grades; // per upgrade in panel order, as the level was played
    };
    const std::vector<LevelRecord>& records() const { return records_; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void touch(engine::InputEvent::Kind kind, engine::Vec2 at);
    // Taps the cheapest upgrade the balance covers; false when there is none.
    bool buyUpgrade();
    // Where across the track (the ball's steering position) it wants to be.
    float chooseLane();
    // The level's items sorted by what they mean to the player, found once per level copy.
    struct Item {
        engine::Ref<engine::BoxVolume> volume; // on the item's object
        engine::Ref<Food> food;                // food to chase
        engine::Ref<Door> door;                // gates; hazards have neither
    };
    void survey(const engine::Transform& follower);
    // Indices into `items`, in their order, of those that may lie in the stretch it plans for.
    void gatherNear();
    void logState();
    void aim();
    // The victory screen shows once the girl's reaction has played.
    bool victoryShowing() const;
    engine::RoutineTask pressNext();
    // Where a tap lands on the button: null while something covers it or it is off screen.
    std::optional<engine::Vec2> tapPoint(const engine::Object& button) const;
    void report();

    GameState lastState = GameState::Ready;
    int readyFrames = 0;
    bool fingerDown = false;
    engine::Vec2 finger{0};
    float aimTarget = 0, lastAim = 0;
    bool aimSeen = false, nextPressed = false;
    int foodAtEnd = 0, capacityAtEnd = 0, balanceAtEnd = 0;
    int framesSinceTap = 0;
    bool shopping = true; // in Ready: still buying
    int levelsFinished_ = 0;
    std::vector<LevelRecord> records_;
    std::vector<Item> items;
    struct Span {
        float lo, hi;
    };
    std::vector<Span> hazards; // chooseLane's, kept to spare an allocation a frame
    // Every item by where it lies along the track (`items` index), and the food by object: the
    // player reads the stretch of the track around the ball and the food that fell, not all.
    struct Placed {
        float distance;
        uint32_t item;
    };
    engine::Ref<engine::SplineFollower> along; // what carries the ball along the track
    std::vector<Placed> alongTrack;
    std::unordered_map<const engine::Object*, uint32_t> foodItems;
    std::vector<uint32_t> near; // gatherNear's
    uint64_t seed_ = 1;
    engine::Ref<engine::Object> surveyed; // the level copy `items` belongs to
};
