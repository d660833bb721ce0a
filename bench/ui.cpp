// One frame of a 200-graphic UI through World::step: layout, press/click processing, the
// game's pointer-over-UI test and the draw list the renderer would take. An empty frame is
// measured beside it, so the UI's share is the difference.
#include "platform/ui/Ui.h"

#include "platform/app/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Asks what the game's flow controller asks every frame.
class PointerProbe : public Behaviour {
protected:
    void onUpdate() override {
        benchmark::DoNotOptimize(scene().service<EventSystem>()->isPointerOverUI(0));
    }
};

Object& element(Scene& scene, Object& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = scene.create("element", &parent);
    auto& rect = o.add<RectTransform>();
    rect.setAnchors(anchor, anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return o;
}

// 10 panels of 20 graphics: a background, 6 buttons with labels, 7 icons with fill bars.
int buildUi(World& world, int* clicks) {
    Scene& scene = world.scene();
    Object& root = scene.create("Canvas");
    root.add<RectTransform>();
    root.add<Canvas>();
    root.add<PointerProbe>();
    int graphics = 0;
    for (int p = 0; p < 10; ++p) {
        Object& panel = element(scene, root, {0.5f, 0.5f}, {0, -800 + 170.0f * p}, {1000, 160});
        panel.add<Image>().cornerRadius = 12;
        ++graphics;
        for (int b = 0; b < 6; ++b) {
            Object& button = element(scene, panel, {0, 0.5f}, {80 + 140.0f * b, 30}, {120, 60});
            button.add<Image>();
            button.add<Button>().onClick.add([clicks] { ++*clicks; });
            Object& label = element(scene, button, {0.5f, 0.5f}, {0, 0}, {120, 60});
            label.get<RectTransform>()->stretch();
            label.add<Text>().text = "Buy 400";
            graphics += 2;
        }
        for (int i = 0; i < 7; ++i) {
            Object& icon = element(scene, panel, {0, 0}, {60 + 140.0f * i, 30}, {100, 30});
            auto& image = icon.add<Image>();
            image.sprite = "coin";
            image.fillAmount = 0.5f;
            ++graphics;
        }
    }
    return graphics;
}

void BM_UiFrame(benchmark::State& state) {
    World world({.screenWidth = 1080, .screenHeight = 1920});
    int clicks = 0;
    int graphics = buildUi(world, &clicks);
    UiDrawList list;
    world.onRender = [&] { world.ui().buildDrawList(list); };
    world.step(1.0f / 60);
    bool down = false;
    // The first button of the lowest panel: presses and clicks on alternate frames.
    const Vec2 button{80 + 60, 960 - 800 + 30};
    for (auto _ : state) {
        down = !down;
        world.input().push(
            {down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp, 0, Key::None, button});
        world.step(1.0f / 60);
    }
    bool clicked = clicks > 0 || state.iterations() < 2; // one frame only presses
    if (list.size() != size_t(graphics) || !clicked) state.SkipWithError("UI not exercised");
    state.counters["graphics"] = double(graphics);
}
BENCHMARK(BM_UiFrame);

void BM_EmptyFrame(benchmark::State& state) {
    World world({.screenWidth = 1080, .screenHeight = 1920});
    for (auto _ : state)
        world.step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

} // namespace

BENCHMARK_MAIN();
