// A frames-per-second counter on real time: refreshes its text every updateTimeT seconds, the
// first frame included, and keeps counting while the game is paused.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/ui/Graphics.h"

class FPS : public BaseBehaviour {
public:
    engine::Ref<engine::Text> fpsText;
    bool isShowFPS = true;
    float updateTimeT = 0.5f; // seconds between refreshes

    void ShowFps();

protected:
    void onUpdate() override;

private:
    int framesCount = 0;
    float accumTime = 0; // real seconds counted
    float leftTime = 0;  // real seconds until the next refresh
};
