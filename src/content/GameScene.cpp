#include "content/GameScene.h"

#include "audio/AudioManager.h"
#include "audio/GameSounds.h"
#include "audio/RollingFoodSoundManager.h"
#include "audio/VibratorManager.h"
#include "content/AimLine.h"
#include "content/FeedbackKit.h"
#include "content/HintsPanel.h"
#include "content/Hud.h"
#include "content/LayerTable.h"
#include "content/LevelTemplate.h"
#include "content/Palette.h"
#include "content/PauseScreen.h"
#include "content/PoolPrefabs.h"
#include "content/UpgradePanel.h"
#include "core/FuncManager.h"
#include "core/NameCode.h"
#include "economy/GirlReactions.h"
#include "economy/UICameraController.h"
#include "persistence/DataManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"
#include "run/FinaleFraming.h"
#include "run/GameManager.h"
#include "run/LensFit.h"
#include "run/LevelManager.h"
#include "run/ThrowFraming.h"
#include "ui/UIManager.h"

using engine::Object;
using engine::Vec3;

namespace {

// Borrowed pointers to components on objects under the root. They let the caller wire the flow and
// the feedback without looking cameras up by name.
struct Cameras {
    engine::CameraBlender* blender;
    engine::VirtualCamera* run;
    engine::VirtualCamera* start;
};

Cameras buildCameras(Object& root) {
    engine::Scene& scene = root.scene();
    Object& main = scene.create("Main Camera", &root);
    main.setTag("MainCamera");
    auto& camera = main.add<engine::Camera>();
    camera.lens.fieldOfView = 55;
    camera.lens.nearClip = 0.3f;
    camera.lens.farClip = 300;
    auto& blender = main.add<engine::CameraBlender>();

    Object& run = scene.create("vCamera_1", &root);
    auto& runCam = run.add<engine::VirtualCamera>();
    runCam.body.trackedObjectOffset = Vec3(0, 6.5f, -3.5f);
    runCam.body.cameraDistance = 4.5f;
    runCam.body.xDamping = 0.4f;
    runCam.body.yDamping = 0.4f;
    runCam.aim.trackedObjectOffset = Vec3(0, 2.78f, 1);
    // Both virtual cameras copy the main lens after it has been set, so switching between them
    // changes neither the field of view nor the clip planes.
    runCam.lens = camera.lens;

    Object& start = scene.create("vCamera_2", &root);
    start.transform().setPosition({0, 7.5f, -8});
    // From 7.5 up and 8 back to a point 1 up and 3 ahead, the view drops 6.5 over 11 units, about
    // 31 degrees downward.
    start.transform().lookAt({0, 1, 3});
    auto& startCam = start.add<engine::VirtualCamera>();
    startCam.lens = camera.lens;
    auto& fit = main.add<LensFit>();
    fit.mainCamera = &camera;
    fit.cameras = {&runCam, &startCam};
    fit.fieldOfView = camera.lens.fieldOfView;

    // Only the main camera renders; this one serves the world-to-UI hand-overs.
    Object& uiCamera = scene.create("UICamera", &root);
    auto& uiLens = uiCamera.add<engine::Camera>();
    uiLens.orthographic = true;
    uiLens.setEnabled(false);
    uiCamera.add<UICameraController>();
    return {&blender, &runCam, &startCam};
}

Object& buildFuncManagers(Object& root) {
    engine::Scene& scene = root.scene();
    Object& managers = scene.create("FuncManagers", &root);
    managers.add<AudioManager>();
    managers.add<VibratorManager>();
    managers.add<DataManager>();
    managers.add<LPoolManager>(gamePools());

    Object& rolling = scene.create("RollingFoodSound", &managers);
    rolling.add<engine::AudioSource>(); // its clip comes with the others (loadGameSounds)
    rolling.add<RollingFoodSoundManager>();
    managers.add<FuncManager>(); // last: it collects the managers above
    return managers;
}

// Which layers meet. Stuck food (the outer layers) only needs track food and fallen food: not
// the ball it sits on either (stuck food ignores every touch); track food and the track elements
// never need each other, nor the track elements one another, so those pairs are off.
void setCollisionMatrix(engine::PhysicsWorld& physics) {
    const int outerFirst = NameCode::LayerOuter1, outerLast = NameCode::LayerOuter8;
    for (int a = outerFirst; a <= outerLast; ++a) {
        for (int b = outerFirst; b <= outerLast; ++b)
            physics.setLayersCollide(a, b, false);
        physics.setLayersCollide(a, NameCode::LayerPlayer, false);
        physics.setLayersCollide(a, NameCode::LayerDefault, false);
        physics.setLayersCollide(a, NameCode::LayerGround, false);
    }
    physics.setLayersCollide(NameCode::LayerFood, NameCode::LayerFood, false);
    physics.setLayersCollide(NameCode::LayerFood, NameCode::LayerDefault, false);
    // The track elements answer the ball alone: pools side by side would pair up every two.
    physics.setLayersCollide(NameCode::LayerDefault, NameCode::LayerDefault, false);
    physics.setLayersCollide(NameCode::LayerFood, NameCode::LayerGround, false);
    physics.setLayersCollide(NameCode::LayerFall, NameCode::LayerDefault, false);
    // Fallen food lands on the ground, not on each other: a missed ball's heap would otherwise
    // meet hundreds of boxes inside each other at once.
    physics.setLayersCollide(NameCode::LayerFall, NameCode::LayerFall, false);
    // The side walls only keep fallen food on the track.
    for (int layer = 0; layer < engine::PhysicsWorld::layerCount; ++layer)
        physics.setLayersCollide(NameCode::LayerWall, layer, layer == NameCode::LayerFall);
}

} // namespace

Object& buildGameScene(engine::World& world, const GameSetup& setup) {
    nameLayers();
    setCollisionMatrix(world.physics());
    DataManager::SceneName = "Game";
    world.scene().setService(PlayerPrefs::Current());
    engine::Object& game = world.scene().instantiate(
        [&setup](Object& root) {
            engine::Scene& scene = root.scene();
            Cameras cameras = buildCameras(root);

            Object& flow = scene.create("GameManager", &root);
            auto& game = flow.add<GameManager>();
            game.mainCamera = cameras.blender;
            game.vCamera_1 = cameras.run;
            game.vCamera_2 = cameras.start;
            game.gos = buildAimLine(root);
            auto* lens = cameras.blender->object().get<engine::Camera>();
            auto& throwView = flow.add<ThrowFraming>();
            throwView.runCamera = cameras.run;
            throwView.mainCamera = lens;
            auto& framing = flow.add<FinaleFraming>();
            framing.runCamera = cameras.run;
            framing.mainCamera = lens;

            Object& managers = buildFuncManagers(root);
            Feedback& feedback = buildFeedback(root, managers, *cameras.run);

            Object& ui = scene.create("UIRoot", &root);
            ui.add<engine::Canvas>();
            buildUpgradePanel(ui);
            UIManager& hud = buildHud(ui);
            Object& fillBar = *hud.progress->object().parent();
            feedback.pickupPulse = fillBar.find("Icon");
            feedback.fillBar = &fillBar;
            for (const char* edge : kHitFlashEdges)
                feedback.edgeFlash.emplace_back(ui.find(edge)->get<engine::Image>());
            buildStartHints(ui);
            buildSettingsButton(ui);
            // Drawn after the HUD and the gear, the victory screen's dim covers every button but
            // its card's own.
            hud.victoryShow->object().setSiblingIndex(static_cast<int>(ui.children().size()) - 1);
            buildPauseScreen(ui); // last: over everything

            Object& levels = scene.create("LevelManager", &root);
            auto& manager = levels.add<LevelManager>();
            for (const LevelData& level : setup.levels)
                manager.Levels.push_back({level.name, levelTemplate(level)});
            engine::Ref<LevelManager> managerRef = &manager;
            UIManager::LevelNumbersHook = [managerRef] {
                return managerRef ? UIManager::LevelNumbers{managerRef->totalLevelNum,
                                                            managerRef->currentLevelNum}
                                  : UIManager::LevelNumbers{};
            };
            UIManager::NextLevelHook = [managerRef] {
                if (managerRef) managerRef->NextLevel();
            };
            engine::Ref<GameManager> gameRef = &game;
            UIManager::TotalMoneyHook = [gameRef]() -> int* {
                return gameRef ? &gameRef->totalMoney : nullptr;
            };
            GirlReactionHooks::RestoreRunCamera = [gameRef] {
                if (gameRef) gameRef->RestoreRunCamera();
            };
        },
        "Game");
    if (!setup.soundsLater) loadGameSounds(world);
    return game;
}

// Making the sound set is the biggest piece of the start: a page does it after its first frame.
void loadGameSounds(engine::World& world) {
    for (const engine::ClipPtr& clip : gameClips()) {
        world.audio().addClip(clip);
        if (clip->name != GameSounds::Rolling) continue;
        if (auto* rolling = RollingFoodSoundManager::Instance())
            if (auto* source = rolling->object().get<engine::AudioSource>())
                giveClip(*source, clip);
    }
    if (Feedback* feedback = Feedback::Instance()) giveFeedbackClips(*feedback);
}
