#include "content/GameScene.h"

#include "audio/AudioManager.h"
#include "audio/RollingFoodSoundManager.h"
#include "audio/VibratorManager.h"
#include "content/AimLine.h"
#include "content/LevelTemplate.h"
#include "core/NameCode.h"
#include "content/Palette.h"
#include "content/UpgradePanel.h"
#include "platform/audio/Synth.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "ui/UIManager.h"

using engine::Object;
using engine::Vec3;

namespace {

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
    runCam.lens = camera.lens;

    Object& start = scene.create("vCamera_2", &root);
    start.transform().setPosition({0, 7.5f, -8});
    start.transform().lookAt({0, 1, 3});
    auto& startCam = start.add<engine::VirtualCamera>();
    startCam.lens = camera.lens;
    return {&blender, &runCam, &startCam};
}

void buildFuncManagers(Object& root) {
    engine::Scene& scene = root.scene();
    Object& managers = scene.create("FuncManagers", &root);
    managers.add<AudioManager>();
    managers.add<VibratorManager>();

    Object& rolling = scene.create("RollingFoodSound", &managers);
    auto& source = rolling.add<engine::AudioSource>();
    for (const auto& clip : engine::synth::standardClips())
        if (clip->name == "whoosh") source.setClip(clip);
    rolling.add<RollingFoodSoundManager>();
}

// Which layers meet. Stuck food (the outer layers) only needs track food and fallen food; track
// food and the track elements never need each other, so those pairs are off.
void setCollisionMatrix(engine::PhysicsWorld& physics) {
    const int outerFirst = NameCode::LayerOuter1, outerLast = NameCode::LayerOuter8;
    for (int a = outerFirst; a <= outerLast; ++a) {
        for (int b = outerFirst; b <= outerLast; ++b) physics.setLayersCollide(a, b, false);
        physics.setLayersCollide(a, NameCode::LayerDefault, false);
        physics.setLayersCollide(a, NameCode::LayerGround, false);
    }
    physics.setLayersCollide(NameCode::LayerFood, NameCode::LayerFood, false);
    physics.setLayersCollide(NameCode::LayerFood, NameCode::LayerDefault, false);
    physics.setLayersCollide(NameCode::LayerFood, NameCode::LayerGround, false);
    physics.setLayersCollide(NameCode::LayerFall, NameCode::LayerDefault, false);
}

} // namespace

Object& buildGameScene(engine::World& world, const GameSetup& setup) {
    setCollisionMatrix(world.physics());
    return world.scene().instantiate(
        [&setup](Object& root) {
            engine::Scene& scene = root.scene();
            Cameras cameras = buildCameras(root);

            Object& flow = scene.create("GameManager", &root);
            auto& game = flow.add<GameManager>();
            game.mainCamera = cameras.blender;
            game.vCamera_1 = cameras.run;
            game.vCamera_2 = cameras.start;
            game.gos = buildAimLine(root);

            buildFuncManagers(root);

            Object& ui = scene.create("UIRoot", &root);
            ui.add<engine::Canvas>();
            ui.add<UIManager>();
            buildUpgradePanel(ui);

            Object& levels = scene.create("LevelManager", &root);
            auto& manager = levels.add<LevelManager>();
            for (const LevelData& level : setup.levels)
                manager.Levels.push_back({level.name, levelTemplate(level)});
        },
        "Game");
}
