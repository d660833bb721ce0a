/*
 * Checks the curve sampling, the angle helper and the conversions that carry a point between the
 * main camera, the UI camera and the canvas. The curve and angle tests are pure arithmetic and
 * need no scene. The others run on a fixture that builds both cameras and a UI root, once for each
 * of two screen sizes, and they judge most results by projecting through the cameras and comparing
 * pixels.
 */
#include "economy/Bezier.h"
#include "economy/TransformTools.h"
#include "economy/UICameraController.h"
#include "platform/app/World.h"
#include "platform/camera/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::Vec3;

TEST(Bezier, PathSamplesOneFifteenthToTheEndExactly) {
    Vec3 a(0.3f, -1.7f, 2.1f), b(10.9f, 4.3f, -7.7f);
    // With the control point halfway between the ends, the quadratic reduces to a + (b - a) * t,
    // so equal steps of t must give equally spaced points on a line. Sample i is taken at t = (i +
    // 1) / 15, which runs from 1/15 for the first to 1 for the last.
    std::vector<Vec3> path = Bezier::Bezier2Path(a, (a + b) * 0.5f, b);
    ASSERT_EQ(path.size(), 15u);
    EXPECT_NE(path.front(), a) << "the start is left out";
    EXPECT_EQ(path.back(), b) << "the end is exact";
    for (size_t i = 0; i < path.size(); ++i) {
        Vec3 even = a + (b - a) * (float(i + 1) / 15);
        EXPECT_NEAR(glm::distance(path[i], even), 0, 1e-5f) << "point " << i;
    }
}

TEST(Bezier, SinglePrecisionFormulas) {
    // The first sample, t = 1/15, worked in floats in the documented order.
    Vec3 p0(1, 2, 3), p1(-4, 8, 0.5f), p2(9, -6, 7);
    float t = 1.0f / 15.0f, u = 1 - t;
    // The comparison below is exact, and float addition depends on its grouping, so the brackets
    // and the t + t here are part of what is tested.
    Vec3 quad = (u * u * p0 + (t + t) * u * p1) + t * t * p2;
    EXPECT_EQ(Bezier::Bezier2Path(p0, p1, p2).front(), quad);
    // At t = 1 only the last control point has any weight, and that is p0 again here.
    EXPECT_EQ(Bezier::Bezier3(p0, p1, p2, p0, 1), p0);
    // With four equal control points each sample must stay on that point, which holds only if the
    // weights add up to 1.
    for (const Vec3& p : Bezier::Bezier3Path(p1, p1, p1, p1))
        EXPECT_NEAR(glm::distance(p, p1), 0, 1e-5f);
}

// The expected values fit atan2(y, x) in degrees less 90, plus 360 when y is below zero: (1, -1)
// gives -45 - 90 + 360 = 225. Negative zero is not below zero, yet atan2 returns -180 for it,
// hence -270 in the last case where a plain zero gives 90.
TEST(TransformTools, CalculaAngle) {
    struct Case {
        float x, y;
        double degrees;
    } cases[] = {{0, 1, 0},   {-1, 0, 90},  {0, -1, 180},
                 {1, 0, -90}, {1, -1, 225}, {-1, -0.0f, -270}};
    for (const auto& c : cases)
        EXPECT_NEAR(TransformTools::CalculaAngle(c.x, c.y), c.degrees, 1e-9) << c.x << "," << c.y;
}

namespace {

// A main perspective camera, an orthographic UI camera with the controller, and a UI root.
class FlyTo : public ::testing::TestWithParam<Vec2> {
protected:
    FlyTo() : world({.screenWidth = int(GetParam().x), .screenHeight = int(GetParam().y)}) {
        engine::Scene& scene = world.scene();
        engine::Object& main = scene.create("Main Camera");
        main.setTag("MainCamera");
        main.transform().setPosition({0, 5, -10});
        main.transform().lookAt({0, 0, 5});
        mainCamera = &main.add<engine::Camera>();
        engine::Object& ui = scene.create("UICamera");
        // Far from the main camera, so a conversion that left out either camera's position would
        // miss by a wide margin.
        ui.transform().setPosition({100, 0, 0});
        auto& lens = ui.add<engine::Camera>();
        lens.orthographic = true;
        // The tests use this camera only for its projection, which they call directly while it is
        // disabled.
        lens.setEnabled(false);
        controller = &ui.add<UICameraController>();
        // The canvas tests reach this root through UIManager::instance.
        scene.instantiate(
            [](engine::Object& r) {
                r.add<engine::Canvas>();
                r.add<engine::RectTransform>();
                r.add<UIManager>();
            },
            "UIRoot");
    }
    // The world holds the scene that both pointers below lead into, so they are valid only as long
    // as it is.
    engine::World world;
    engine::Camera* mainCamera = nullptr;
    UICameraController* controller = nullptr;
};

} // namespace

TEST_P(FlyTo, ConversionsKeepThePixel) {
    const engine::Camera& uiCamera = *controller->object().get<engine::Camera>();
    Vec3 world(1.5f, 0.5f, 6);
    Vec3 seen = mainCamera->worldToScreen(world);
    // This call goes from the main camera's view to the UI camera's. All three components are
    // compared afterwards, so the depth must carry over as well as the pixel.
    Vec3 onUi = controller->VizoInUICameraToWorldPointInMainCameraWithOutZ(world);
    Vec3 back = uiCamera.worldToScreen(onUi);
    EXPECT_NEAR(glm::distance(back, seen), 0, 1e-2f) << "same pixel and depth";

    Vec3 uiPoint(100.5f, 0.3f, 4);
    // The opposite direction keeps only the pixel. The UI point has z = 4, but the result must lie
    // at depth 1 before the main camera.
    Vec3 onMain = controller->VizoInUICameraToWorldPointInMainCamera(uiPoint);
    Vec3 pixel = mainCamera->worldToScreen(onMain);
    EXPECT_NEAR(glm::distance(Vec2(pixel), Vec2(uiCamera.worldToScreen(uiPoint))), 0, 1e-2f);
    EXPECT_NEAR(pixel.z, 1, 1e-4f) << "one unit in front of the main camera";
}

TEST_P(FlyTo, WorldPosToVizoIsRelativeToTheCanvasCentre) {
    // The canvas has its own size, so the edge is expected at half of S.x and not at half the
    // pixel width.
    Vec2 S = UIManager::instance->CanvasSize();
    Vec2 screen = GetParam();
    Vec3 centre = mainCamera->screenToWorld(Vec3(screen * 0.5f, 8));
    Vec3 rightEdge = mainCamera->screenToWorld(Vec3(screen.x, screen.y * 0.5f, 8));
    EXPECT_NEAR(glm::length(TransformTools::WorldPosToVizo(centre)), 0, 1e-2f);
    Vec2 edge = TransformTools::WorldPosToVizo(rightEdge);
    EXPECT_NEAR(edge.x, S.x / 2, 1e-2f);
    EXPECT_NEAR(edge.y, 0, 1e-2f);
}

TEST_P(FlyTo, ConvertToRectTransformDefaults) {
    engine::Object& item = world.scene().create("Item");
    // A quarter of the way across and up the screen is off centre on both axes, so neither
    // anchored coordinate can pass by being zero.
    item.transform().setPosition(mainCamera->screenToWorld(Vec3(GetParam() * 0.25f, 6)));
    // Must be read before the conversion, which gives the item a new parent and position.
    Vec2 expected = TransformTools::WorldPosToVizo(item.transform().position());
    // The zero vectors select the default scale of 100 and the default rotation checked below.
    TransformTools::ConvertToRectTransform(item, Vec3(7, 7, 7), Vec3(0), Vec3(0));
    EXPECT_EQ(item.parent(), &UIManager::instance->object());
    EXPECT_EQ(item.layer(), 5);
    EXPECT_EQ(item.transform().localScale(), Vec3(100));
    engine::Quat want = engine::eulerToQuat({33, 142, -19});
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(item.transform().rotation(), want)), 1, 1e-5f);
    Vec3 anchored = item.get<engine::RectTransform>()->anchoredPosition3D();
    EXPECT_NEAR(glm::distance(Vec2(anchored), expected), 0, 1e-2f);
    EXPECT_EQ(anchored.z, 0);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FlyTo, ::testing::Values(Vec2(540, 960), Vec2(1080, 2400)),
                         [](const auto& info) {
                             // The casts to int keep a decimal point out of the test name, where
                             // GoogleTest does not allow one; the first suffix is 540x960.
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });
