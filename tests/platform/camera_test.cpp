/*
 * Checks the camera's mathematics first and then how virtual cameras drive a real one.
 * `CameraTest` compares projection, screen points and rays with figures worked out by hand and
 * with each other. `BlenderTest` never moves the real camera through the blender directly: it
 * changes virtual cameras or their targets, steps the world, and reads the result from the real
 * camera. The choice of the live camera, blending and damping all happen during such a step, so
 * expectations hold only after `frames` has run.
 */
#include "platform/app/World.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/Cameras.h"
#include "platform/camera/VirtualCamera.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// The screen is 540 x 960 (aspect 0.5625), the camera at the origin looking along +z.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        Object& o = world.scene().create("Main Camera");
        camera = &o.add<Camera>();
        // Half the angle is 45 degrees and its tangent is 1, so at depth 10 the view reaches 10 up
        // and, times the aspect 0.5625, 5.625 to the side.
        camera->lens.fieldOfView = 90; // half height 1 at depth 1
    }
    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenFigures) {
    struct Case {
        bool orthographic;
        Vec3 world;
        Vec3 screen;
    };
    // Screen x and y are pixels from the bottom left, and z is the depth along the view. In the
    // last case the half width is 5 * 0.5625 = 2.8125, so 1.40625 lies halfway from the centre to
    // the right edge, at 270 + 135 = 405.
    const Case cases[] = {
        {false, {0, 0, 10}, {270, 480, 10}},        // straight ahead: the centre
        {false, {0, 10, 10}, {270, 960, 10}},       // 45 degrees up: the top edge
        {false, {-5.625f, 0, 10}, {0, 480, 10}},    // left edge
        {false, {0, 0, -4}, {270, 480, -4}},        // behind: negative depth
        {true, {0, 5, 3}, {270, 960, 3}},           // ortho size 5: top edge at any depth
        {true, {1.40625f, -2.5f, 7}, {405, 240, 7}} // three quarters across, a quarter up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        camera->orthographic = c.orthographic;
        expectNear(camera->worldToScreen(c.world), c.screen);
    }
}

TEST_F(CameraTest, ScreenToWorldRoundTripsFromAPlacedCamera) {
    camera->transform().setPosition({1, 2, -10});
    // Turned about all three axes, so that a wrong order of rotations or a missed inverse cannot
    // cancel out.
    camera->transform().setEulerAngles({10, 20, 5});
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(3, -1, 5), Vec3(-2, 4, 20)}) {
            Vec3 screen = camera->worldToScreen(p);
            expectNear(camera->screenToWorld(screen), p);
        }
        // And the renderer's matrices put the point on the same pixel.
        Vec3 p(3, -1, 5);
        Vec4 clip = camera->projection() * camera->view() * Vec4(p, 1);
        // Dividing by w gives -1 .. 1 across the screen, and halving and adding 0.5 turns that
        // into 0 .. 1 before scaling to pixels. A centred point gives 0, then 0.5, then pixel 270.
        Vec2 pixels = (Vec2(clip) / clip.w * 0.5f + 0.5f) * camera->viewportSize();
        Vec3 screen = camera->worldToScreen(p);
        EXPECT_NEAR(pixels.x, screen.x, 1e-2);
        EXPECT_NEAR(pixels.y, screen.y, 1e-2);
    }
}

TEST_F(CameraTest, ProjectionDepthRunsFromNearToFar) {
    camera->lens.nearClip = 0.5f;
    camera->lens.farClip = 100;
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        // The point is already in camera space, where depth runs along +z. Near maps to -1 and far
        // to 1 after the division, as OpenGL clips by default.
        Vec4 nearClip = camera->projection() * Vec4(0, 0, 0.5f, 1);
        Vec4 farClip = camera->projection() * Vec4(0, 0, 100, 1);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4);
        EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-4);
    }
}

TEST_F(CameraTest, ScreenRayStartsOnTheNearPlaneUnderThePixel) {
    camera->transform().setPosition({0, 1, 0});
    camera->transform().setEulerAngles({30, 0, 0}); // looking down
    // Off the centre on purpose: in perspective the ray then differs from the camera's forward
    // direction.
    Vec2 pixel(400, 700);
    Ray perspective = camera->screenPointToRay(pixel);
    EXPECT_NEAR(glm::length(perspective.direction), 1, 1e-5);
    expectNear(perspective.origin, camera->screenToWorld({pixel, camera->lens.nearClip}));
    // A second point under the same pixel but deeper; the line from the origin to it has to be the
    // ray.
    Vec3 far = camera->screenToWorld({pixel, 50});
    expectNear(glm::normalize(far - perspective.origin), perspective.direction);

    Ray centre = camera->screenPointToRay({270, 480});
    expectNear(centre.direction, camera->transform().forward());

    camera->orthographic = true;
    Ray ortho = camera->screenPointToRay(pixel);
    // Orthographic rays are parallel, so even an off-centre pixel looks straight ahead and only
    // the origin shifts.
    expectNear(ortho.direction, camera->transform().forward());
    expectNear(ortho.origin, camera->screenToWorld({pixel, camera->lens.nearClip}));
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    Object& ui = world.scene().create("UI Camera");
    Camera& uiCamera = ui.add<Camera>();
    // Neither camera has the tag yet, so the one created first wins.
    EXPECT_EQ(Camera::main(world.scene()), camera);
    ui.setTag("MainCamera");
    EXPECT_EQ(Camera::main(world.scene()), &uiCamera);
    // An inactive camera is passed over even with the tag, and the choice falls back to the first.
    ui.setActive(false);
    EXPECT_EQ(Camera::main(world.scene()), camera);
}

// A real camera with a blender and two virtual cameras, stepped on 1/8 s frames.
class BlenderTest : public ::testing::Test {
protected:
    BlenderTest() {
        Object& real = world.scene().create("Main Camera");
        camera = &real.add<Camera>();
        blender = &real.add<CameraBlender>();
        a = &addVirtual("A", {0, 0, 0}, 40);
        // Ten units and 20 degrees apart from the other, so a position or field of view on screen
        // tells how far a blend has come.
        b = &addVirtual("B", {10, 0, 0}, 60);
    }
    VirtualCamera& addVirtual(const char* name, Vec3 position, float fieldOfView) {
        Object& o = world.scene().create(name);
        o.transform().setPosition(position);
        auto& v = o.add<VirtualCamera>();
        v.lens.fieldOfView = fieldOfView;
        return v;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            world.step(0.125f);
    }
    // Reads the real camera; a virtual one only states where the view should be.
    Vec3 shown() const { return camera->transform().position(); }

    World world;
    Camera* camera = nullptr;
    CameraBlender* blender = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};

TEST_F(BlenderTest, PriorityTiesGoToTheMostRecentlyRaised) {
    frames(1);
    EXPECT_EQ(blender->liveCamera(), b); // equal priority, enabled later
    // Setting the same value again still counts as raising, so the tie turns without any change in
    // priority.
    a->setPriority(a->priority());
    frames(1);
    EXPECT_EQ(blender->liveCamera(), a);
    // Enabling counts as raising too, and both calls fall between two frames, so only the new rank
    // is left to see.
    b->setEnabled(false);
    b->setEnabled(true);
    frames(1);
    EXPECT_EQ(blender->liveCamera(), b);
    // This call also makes it the most recently raised, yet it loses, because recency is looked at
    // only between equal priorities.
    b->setPriority(1);
    frames(1);
    EXPECT_EQ(blender->liveCamera(), a); // a higher priority beats recency
}

TEST_F(BlenderTest, FirstLiveCameraAndZeroBlendCut) {
    // A long default time, so that an unwanted blend on the first frame would be seen.
    blender->defaultBlendSeconds = 2;
    frames(1);
    expectNear(shown(), {10, 0, 0}); // nothing was live before: no blend
    EXPECT_FLOAT_EQ(camera->lens.fieldOfView, 60);
    blender->defaultBlendSeconds = 0;
    a->setPriority(20);
    frames(1);
    expectNear(shown(), {0, 0, 0});
    EXPECT_FALSE(blender->blending());
}

TEST_F(BlenderTest, BlendEasesInAndOutOverTheDefaultTime) {
    frames(1); // b live
    blender->defaultBlendSeconds = 1;
    a->setPriority(20);
    struct Step {
        int frames;
        float x;   // 10 * (1 - ease(t)), ease(t) = 3t^2 - 2t^3
        float fov; // 60 -> 40 likewise
    };
    // The frame that notices the new camera shows t = 0, so after 3 frames t is 0.25, not 0.375.
    // Then ease = 3 * 0.0625 - 2 * 0.015625 = 0.15625, which gives x = 8.4375 and a field of view
    // of 60 - 20 * 0.15625 = 56.875. The blend of 8 frames therefore ends on the ninth.
    const Step steps[] = {{1, 10, 60}, {2, 8.4375f, 56.875f}, {2, 5, 50}, {4, 0, 40}};
    int elapsed = 0;
    for (Step s : steps) {
        frames(s.frames);
        elapsed += s.frames;
        SCOPED_TRACE(elapsed);
        expectNear(shown(), {s.x, 0, 0});
        EXPECT_NEAR(camera->lens.fieldOfView, s.fov, 1e-3);
    }
    EXPECT_FALSE(blender->blending());
}

TEST_F(BlenderTest, NoVirtualCameraLeavesTheCameraAlone) {
    a->setEnabled(false);
    b->setEnabled(false);
    // Set by hand while no virtual camera is enabled; the blender must not write over it.
    camera->transform().setPosition({3, 3, 3});
    frames(2);
    expectNear(shown(), {3, 3, 3});
    EXPECT_EQ(blender->liveCamera(), nullptr);
}

TEST_F(BlenderTest, FramingBodySitsDistanceBehindTheTrackedPoint) {
    Object& target = world.scene().create("Ball");
    target.transform().setPosition({0, 0, 20});
    b->follow = &target;
    // Zero damping puts the camera in place within one frame, which leaves pure geometry to check:
    // the tracked point is (0, 1, 20), and 5 back along +z is 15.
    b->body = {.trackedObjectOffset = {0, 1, 0},
               .cameraDistance = 5,
               .xDamping = 0,
               .yDamping = 0,
               .zDamping = 0};
    frames(1);
    expectNear(b->transform().position(), {0, 1, 15}); // along its own forward (+z)
    expectNear(shown(), {0, 1, 15});

    // Offsets turn with the target; aiming puts both points on the view line.
    target.transform().setEulerAngles({0, 90, 0}); // target forward = +x
    b->body.trackedObjectOffset = {0, 6.5f, -3.5f};
    b->lookAt = &target;
    b->aim.trackedObjectOffset = {0, 2.78f, 1};
    frames(1);
    // After the quarter turn the target's z axis lies along world x, so the offset of -3.5 lands
    // at x = -3.5 and the aim offset of 1 at x = 1, both at the target's z of 20.
    Vec3 tracked(-3.5f, 6.5f, 20), aimed(1, 2.78f, 20);
    Vec3 view = glm::normalize(aimed - tracked);
    expectNear(b->transform().forward(), view);
    // The camera sits 5 behind the tracked point on the line through both points, so rotation has
    // to be settled before position.
    expectNear(b->transform().position(), tracked - view * 5.0f);
}

TEST_F(BlenderTest, DampingClosesNinetyNinePercentInItsTime) {
    Object& target = world.scene().create("Ball");
    b->follow = &target;
    b->body = {.cameraDistance = 5, .xDamping = 0, .yDamping = 0, .zDamping = 1};
    // Places the camera before the target moves; the damping then has a known start.
    frames(1);
    expectNear(b->transform().position(), {0, 0, -5}); // first placement snaps
    target.transform().setPosition({2, 0, 10});
    frames(8); // 1 s: x follows at once, z closes 99%
    // The gap in z is 10 and 1% of it, 0.1, is left after the damping time of 1 s. That must hold
    // although the second is split into eight frames. The distance of 5 is then taken off.
    expectNear(b->transform().position(), {2, 0, 10 - 0.1f - 5});
}
