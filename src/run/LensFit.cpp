/*
 * Widens the vertical view on narrow screens and rewrites the listed cameras' lenses on late
 * updates.
 */
#include "run/LensFit.h"

#include <cmath>
#include <glm/trigonometric.hpp>

float LensFit::FieldOfView(float fieldOfView, float aspect, float narrowestAspect) {
    if (aspect <= 0 || aspect >= narrowestAspect) return fieldOfView;
    // With 55 degrees, an aspect of 0.45 against 0.6 scales the half-height by 1.33, giving about
    // 69.5 degrees.
    float halfHeight = std::tan(glm::radians(fieldOfView) / 2) * narrowestAspect / aspect;
    return glm::degrees(2 * std::atan(halfHeight));
}

void LensFit::onLateUpdate() {
    if (!mainCamera) return;
    float fov = FieldOfView(fieldOfView, mainCamera->aspect(), narrowestAspect);
    for (const auto& camera : cameras)
        if (camera) camera->lens.fieldOfView = fov;
}
