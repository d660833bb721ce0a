/*
 * Averages frames over real elapsed time and rewrites the label each time the countdown runs out.
 */
#include "devtools/FPS.h"

#include <cmath>
#include <fmt/format.h>

void FPS::onUpdate() {
    if (fpsText && isShowFPS) ShowFps();
}

void FPS::ShowFps() {
    const float dt = scene().time().unscaledDelta;
    leftTime -= dt;
    accumTime += dt;
    ++framesCount;
    if (leftTime > 0) return;
    // Whole frames per second, halves rounded away from zero.
    float fps = accumTime > 0 ? static_cast<float>(framesCount) / accumTime : 0;
    // Rounded first because fmt takes exact halves to even: 62.5 would print 62, not 63.
    fpsText->text = fmt::format("FPS: {:.0f}", std::round(fps));
    framesCount = 0;
    accumTime = 0;
    leftTime = updateTimeT;
}
