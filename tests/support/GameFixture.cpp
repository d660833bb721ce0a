/*
 * Puts a whole game into one test by pointing the global prefs and vibrator at the fixture's own
 * members, then steps the world by hand. Touches are only queued; a later frames() call lets the
 * game react to them.
 */
#include "support/GameFixture.h"

#include "audio/AndroidTaptic.h"
#include "core/State.h"

LevelData testLevel(float length) {
    LevelData level;
    level.file = "test.json";
    level.name = "Test";
    level.trackPoints = {{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}};
    return level;
}

GameFixture::GameFixture() {
    PlayerPrefs::Use(store.get());
    AndroidTaptic::UseVibrator(&vibrator);
    State::gameState = GameState::Ready;
    world.input().setMouseAsTouch(true);
    world.input().setTouchAsMouse(true);
}

// This body runs before any member is destroyed, so the globals let go of the store and vibrator
// while both still exist.
GameFixture::~GameFixture() {
    AndroidTaptic::UseVibrator(nullptr);
    PlayerPrefs::Use(nullptr);
}

void GameFixture::start(std::vector<LevelData> levels) {
    buildGameScene(world, GameSetup{std::move(levels)});
    frames(1);
}

// The step is fixed, so 30 frames are 0.5 s of game time; zero steps nothing.
void GameFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        world.step(1.0f / 60.0f);
}

void GameFixture::touchDown(engine::Vec2 at, int finger) {
    world.input().push({engine::InputEvent::Kind::TouchDown, finger, engine::Key::None, at});
}

void GameFixture::touchMove(engine::Vec2 at, int finger) {
    world.input().push({engine::InputEvent::Kind::TouchMove, finger, engine::Key::None, at});
}

void GameFixture::touchUp(engine::Vec2 at, int finger) {
    world.input().push({engine::InputEvent::Kind::TouchUp, finger, engine::Key::None, at});
}
