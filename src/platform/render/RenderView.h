// What one frame is drawn from: the camera's numbers (RenderView) and the lighting and sky of
// the world (Environment). Colours are sRGB; directions are world space, unit length.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct RenderView {
    glm::mat4 view{1};
    glm::mat4 projection{1};       // GL clip space (depth -1..1), e.g. glm::perspectiveLH
    glm::vec3 eye{0};              // camera position, world units
    int width = 540, height = 960; // target size, pixels
    glm::vec4 clearColour{0.55f, 0.78f, 0.95f, 1}; // behind everything when there is no gradient
};

struct Environment {
    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.45f, -1.0f, 0.55f)); // light travels
    glm::vec3 sunColour{1.0f, 0.95f, 0.86f};
    float sunIntensity = 0.85f;
    glm::vec3 skyAmbient{0.70f, 0.80f, 0.95f};    // lights faces turned up
    glm::vec3 groundAmbient{0.80f, 0.68f, 0.60f}; // lights faces turned down
    float ambientIntensity = 0.55f;
    float rimStrength = 0.22f; // soft bright edge facing away from the camera
    float specularStrength = 0.18f;
    // The background when `gradient` is on, else the view's clear colour: a sky by the view
    // direction, `fogColour` at and below the horizon, `gradientBottom` just above it,
    // `gradientTop` high up. Fog fades far geometry into `fogColour`, so the two meet softly.
    bool gradient = true;
    glm::vec3 gradientTop{0.49f, 0.76f, 0.98f};
    glm::vec3 gradientBottom{0.99f, 0.88f, 0.90f};
    glm::vec3 fogColour{0.93f, 0.88f, 0.93f};
    float fogStart = 45, fogEnd = 140; // world units ahead of the eye (view depth)
};

} // namespace engine
