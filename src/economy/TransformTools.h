// World-to-UI hand-overs: where a world point sits on the UI canvas (relative to the canvas
// centre, canvas units), moving a world object into the UI at that spot, and a direction angle.
// They reach the screen and the canvas through the UI root (UIManager::instance).
#pragma once

#include "platform/core/Object.h"

class TransformTools {
public:
    static engine::Vec2 WorldPosToVizo(engine::Vec3 worldPos);
    // UIPos is not used; a zero scale gives (100, 100, 100), a zero rotation (33, 142, -19).
    static void ConvertToRectTransform(engine::Object& selfTransform, engine::Vec3 UIPos,
                                       engine::Vec3 scale, engine::Vec3 rotation);
    // Degrees: up (0, 1) is 0, left 90, down 180, right -90.
    static double CalculaAngle(float x, float y);
};
