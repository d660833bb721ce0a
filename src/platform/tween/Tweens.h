// Placeholder: the tween system (filled in by the tween work).
#pragma once

namespace engine {

class Scene;

class Tweens {
public:
    explicit Tweens(Scene& scene) : scene_(scene) {}
    // Phase 7: advances every running tween by the frame's scaled or unscaled time.
    void advance(float delta, float unscaledDelta);

private:
    Scene& scene_;
};

} // namespace engine
