// A whole game in memory: in-memory store, the recorder as the vibrator, the persistent scene
// and one short straight level; helpers to step frames and touch the screen.
#pragma once

#include "content/GameScene.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/haptics/RecordingVibrator.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <memory>

LevelData testLevel(float length = 30);

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Builds the scene and runs one frame (the level boot and every first frame).
    void start(std::vector<LevelData> levels = {testLevel()});
    void frames(int n = 1);
    // Runs frames until `done` or the limit; returns whether `done` became true.
    template <class Pred> bool runUntil(Pred done, int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames();
        }
        return done();
    }
    void touchDown(engine::Vec2 at, int finger = 0);
    void touchMove(engine::Vec2 at, int finger = 0);
    void touchUp(engine::Vec2 at, int finger = 0);
    // A point in the game view away from every panel.
    engine::Vec2 gameView() const { return {270, 600}; }

    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    engine::RecordingVibrator vibrator;
    engine::World world;
};
