/*
 * Clicks the settings gear and the sound and vibration switches by calling their button callbacks,
 * then checks what a player would notice: the sprite, the stored number, the volume of the
 * sources, the vibration requests. The managers and the gear talk through the static PlayerPrefs
 * and AndroidTaptic, which the fixture points at its own store and recording vibrator before it
 * builds a world. launch() replaces the world but keeps those two, so whatever a test finds after
 * it must have come from the store.
 */
#include "audio/AndroidTaptic.h"
#include "audio/AudioManager.h"
#include "audio/VibratorManager.h"
#include "content/HintsPanel.h"
#include "core/FuncManager.h"
#include "core/NameCode.h"
#include "hints/SettingBtn.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/RecordingVibrator.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The sound and vibration managers and the settings gear, on a store that outlives the game,
// so a second game on it is a restart.
class Settings : public ::testing::Test {
protected:
    // The statics are set before launch() because the managers read the stored switches while they
    // start. The members below are already built when this body runs.
    Settings() {
        PlayerPrefs::Use(store.get());
        AndroidTaptic::UseVibrator(&vibrator);
        launch();
    }
    // The world goes first, while the statics still point at live objects. They are cleared before
    // the members die, so no dangling pointer is left for the next test.
    ~Settings() override {
        world.reset();
        AndroidTaptic::UseVibrator(nullptr);
        PlayerPrefs::Use(nullptr);
    }
    void launch() {
        // Without this reset the assignment below would build the new world while the old one
        // still lived, and two sets of managers would overlap.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Scene& scene = world->scene();
        engine::Object& managers = scene.create("FuncManagers");
        // The sources hang under the managers' object, where the sound tests look for them with
        // getAllInChildren.
        for (const char* name : {"music", "coin"})
            scene.create(name, &managers).add<engine::AudioSource>();
        managers.add<AudioManager>();
        managers.add<VibratorManager>();
        managers.add<FuncManager>();
        engine::Object& ui = scene.create("UIRoot");
        ui.add<engine::Canvas>();
        settings = &buildSettingsButton(ui);
        // One frame lets start-up work finish before a test looks at anything.
        world->step(1.0f / 60);
    }
    void click(const char* name) {
        // The callback is invoked directly, with no hit test, so a test can click a switch that is
        // still folded to scale 0.
        scene().find(name)->get<engine::Button>()->onClick.invoke();
        world->step(1.0f / 60);
    }
    engine::Scene& scene() { return world->scene(); }
    std::string sprite(const char* name) {
        return scene().find(name)->get<engine::Image>()->sprite;
    }
    float scaleOf(const char* name) { return scene().find(name)->transform().localScale().x; }

    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    engine::RecordingVibrator vibrator;
    std::unique_ptr<engine::World> world;
    // Points into the current world, so launch() has to set it again.
    SettingBtn* settings = nullptr;
};

} // namespace

TEST_F(Settings, FirstLaunchFoldedWithBothSwitchesOn) {
    EXPECT_FALSE(settings->shown());
    EXPECT_EQ(scaleOf(NameCode::UISettingBtn), 1);
    EXPECT_EQ(scaleOf(NameCode::UISound), 0);
    EXPECT_EQ(scaleOf(NameCode::UIVibrator), 0);
    EXPECT_EQ(sprite(NameCode::UISound), "speaker_on");
    EXPECT_EQ(sprite(NameCode::UIVibrator), "vibration_on");
}

TEST_F(Settings, GearUnfoldsAndFoldsEveryChild) {
    click(NameCode::UISettingBtn);
    EXPECT_TRUE(settings->shown());
    // A single frame after the click the scale is already exactly 1, so the unfolding may not be
    // spread over several frames.
    for (const char* name : {"S-On-OFFBack", NameCode::UISound, NameCode::UIVibrator})
        EXPECT_EQ(scaleOf(name), 1) << name;
    click(NameCode::UISettingBtn);
    EXPECT_FALSE(settings->shown());
    for (const char* name : {"S-On-OFFBack", NameCode::UISound, NameCode::UIVibrator})
        EXPECT_EQ(scaleOf(name), 0) << name;
    EXPECT_EQ(scaleOf(NameCode::UISettingBtn), 1);
}

TEST_F(Settings, SoundOffSilencesEverySourceAtOnceAndIsRemembered) {
    click(NameCode::UISound);
    EXPECT_EQ(sprite(NameCode::UISound), "speaker_off");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::PreSound, -1), 0);
    for (engine::AudioSource* source :
         scene().find("FuncManagers")->getAllInChildren<engine::AudioSource>())
        EXPECT_EQ(source->volume(), 0) << source->object().name();

    launch();
    EXPECT_EQ(sprite(NameCode::UISound), "speaker_off");
    // These are new sources in a new world, so their zero volume can only come from the stored
    // switch.
    for (engine::AudioSource* source :
         scene().find("FuncManagers")->getAllInChildren<engine::AudioSource>())
        EXPECT_EQ(source->volume(), 0) << source->object().name();
    click(NameCode::UISound);
    EXPECT_EQ(sprite(NameCode::UISound), "speaker_on");
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::PreSound, -1), 1);
}

TEST_F(Settings, VibrationOffStopsHapticsAndIsRemembered) {
    // Proves that a request gets through while the switch is on; otherwise the unchanged count
    // below would mean nothing.
    VibratorManager::Trigger(0);
    ASSERT_EQ(vibrator.requests.size(), 1u);

    click(NameCode::UIVibrator);
    EXPECT_EQ(sprite(NameCode::UIVibrator), "vibration_off");
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::PreVibrator, -1), 0);
    VibratorManager::Trigger(0);
    EXPECT_EQ(vibrator.requests.size(), 1u);

    launch();
    EXPECT_EQ(sprite(NameCode::UIVibrator), "vibration_off");
    // The recorder outlives the restart, so the count carries on: still 1 here, and 2 once the
    // switch is on again.
    VibratorManager::Trigger(1);
    EXPECT_EQ(vibrator.requests.size(), 1u);
    click(NameCode::UIVibrator);
    VibratorManager::Trigger(1);
    EXPECT_EQ(vibrator.requests.size(), 2u);
}

// The haptics keep a switch of their own in the store; when the two disagree at start (a store
// written before they were tied), the player's switch wins.
TEST_F(Settings, HapticsFollowTheStoredVibrationSwitchAtStart) {
    struct Case {
        int playerSwitch, hapticsSwitch;
        bool buzzes;
    } cases[] = {{0, 1, false}, {1, 0, true}};
    for (const Case& c : cases) {
        // Both switches are written straight to the store, past the managers, since that is how a
        // disagreement can be set up before a start.
        store->setInt(NameCode::PreVibrator, c.playerSwitch);
        store->setInt("VibratorEnable", c.hapticsSwitch);
        launch();
        // Drops requests left by the previous case or by start-up, so the count below belongs to
        // this one Trigger.
        vibrator.requests.clear();
        VibratorManager::Trigger(0);
        EXPECT_EQ(vibrator.requests.size(), c.buzzes ? 1u : 0u) << c.playerSwitch;
        EXPECT_EQ(sprite(NameCode::UIVibrator), c.buzzes ? "vibration_on" : "vibration_off");
    }
}
