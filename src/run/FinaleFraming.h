// The view from the landing to the victory screen. The run camera swings round in front of the
// girl and backs off until her face, the scoop on her cone, the rainbow or the sick bubbles
// and the rating label all fit, whatever the ball's size and the screen's shape; the label
// rises above the scoop and is sized to stay whole on screen. The reaction's end hands the
// camera back to the run framing (the victory screen).
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

#include <string_view>

class FinaleFraming : public BaseBehaviour {
public:
    engine::Ref<engine::VirtualCamera> runCamera;
    engine::Ref<engine::Camera> mainCamera; // its lens and screen shape decide the fit
    float blendRate = 6;                    // per second
    float labelSize = 0.9f;                 // line height at most, world units

    // Half her width at the dress's hem and the arms, world units.
    static constexpr float kGirlHalfWidth = 1.0f;
    // Widest a label's bold capitals run, in line heights per character.
    static constexpr float kLabelWidthPerChar = 0.8f;
    static float LabelWidth(std::string_view text, float size) {
        return kLabelWidthPerChar * static_cast<float>(text.size()) * size;
    }

protected:
    void onLateUpdate() override;
};
