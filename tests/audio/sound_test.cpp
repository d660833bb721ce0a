/*
 * A small scene of audio sources is put under an AudioManager to check that its sound switch works
 * through volume alone, is stored in the prefs, and reaches just the sources that were active at
 * set-up. The vibrator switch is stored beside it but leaves volumes alone. A separate test
 * without that fixture steps the world clock to check that RollingFoodSoundManager plays again
 * once its clip has ended.
 */
#include "audio/AudioManager.h"
#include "audio/GameSounds.h"
#include "audio/RollingFoodSoundManager.h"
#include "content/FeedbackKit.h"
#include "core/NameCode.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"

#include <gtest/gtest.h>

namespace {

class Sound : public ::testing::Test {
protected:
    // The children are built before AudioManager is added, so it finds them in place; "off" is
    // already inactive by then and stays out of its list.
    void SetUp() override {
        PlayerPrefs::Use(store.get());
        clip = gameClips().front();
        world.scene().instantiate(
            [this](engine::Object& root) {
                for (const char* name : {"music", "rolling"})
                    root.scene().create(name, &root).add<engine::AudioSource>().setClip(clip);
                auto& off = root.scene().create("off", &root);
                off.setActive(false);
                off.add<engine::AudioSource>().setClip(clip);
                root.add<AudioManager>();
            },
            "managers");
        root = world.scene().find("managers");
        manager = root->get<AudioManager>();
    }
    // The store dies with the fixture, so the static pointer to it is cleared first.
    void TearDown() override { PlayerPrefs::Use(nullptr); }
    engine::AudioSource& source(const char* name) {
        return *root->find(name)->get<engine::AudioSource>();
    }
    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    engine::World world;
    engine::ClipPtr clip;
    engine::Object* root = nullptr;
    AudioManager* manager = nullptr;
};

} // namespace

TEST_F(Sound, FirstLaunchBothSwitchesOnAtFullVolume) {
    EXPECT_EQ(manager->soundSwitch(), 1);
    EXPECT_EQ(manager->vibratorSwitch(), 1);
    EXPECT_EQ(manager->sources().size(), 2u); // the inactive source is not governed
    EXPECT_EQ(source("music").volume(), 1);
}

TEST_F(Sound, SwitchMutesByVolumeWithoutStopping) {
    source("music").setLoop(true);
    source("music").play();
    // 0.5 differs from both volumes the switch sets, 0 and 1, so any write to this source would
    // show at the end.
    root->find("off")->get<engine::AudioSource>()->setVolume(0.5f);
    manager->setSoundSwitch(0);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::PreSound), 0);
    EXPECT_EQ(source("music").volume(), 0);
    EXPECT_EQ(source("rolling").volume(), 0);
    EXPECT_TRUE(source("music").isPlaying());
    manager->setSoundSwitch(1);
    EXPECT_EQ(source("music").volume(), 1);
    root->find("off")->setActive(true);
    EXPECT_EQ(source("off").volume(), 0.5f);

    manager->setVibratorSwitch(0);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::PreVibrator), 0);
    EXPECT_EQ(source("music").volume(), 1);
}

TEST_F(Sound, PlaySoundRespectsOverlap) {
    manager->PlaySound("rolling", false, true);
    EXPECT_TRUE(source("rolling").isPlaying());
    EXPECT_TRUE(source("rolling").loop());
    // This call passes false for looping, so a loop flag that is still true shows it returned
    // before changing the source.
    manager->PlaySound("rolling", false, false); // playing and no overlap: untouched
    EXPECT_TRUE(source("rolling").loop());
}

TEST(RollingFoodSound, OneAtATime) {
    engine::World world;
    engine::ClipPtr click;
    for (const auto& c : gameClips())
        if (c->name == GameSounds::Click) click = c;
    engine::Object& o = world.scene().create("rolling");
    o.add<engine::AudioSource>().setClip(click);
    auto& manager = o.add<RollingFoodSoundManager>();
    // One frame passes first, so start-up work due in the first frame is done before the first
    // play.
    world.step(1.0f / 60);
    manager.PlayAudio();
    auto* source = o.get<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 3; ++i)
        manager.PlayAudio();
    // The limit is 120 steps of 1/60 s, or 2 s: the clip must end within that despite the repeated
    // calls, and a sound that never ended would fail the check below instead of hanging the test.
    for (int i = 0; i < 120 && source->isPlaying(); ++i)
        world.step(1.0f / 60);
    EXPECT_FALSE(source->isPlaying());
    manager.PlayAudio();
    EXPECT_TRUE(source->isPlaying());
}
