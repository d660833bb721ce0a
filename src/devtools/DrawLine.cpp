/*
 * Hands the gizmo service, when there is one, a sphere at the object's current position.
 */
#include "devtools/DrawLine.h"

#include "platform/core/Gizmos.h"

void DrawLine::onGizmos() {
    if (auto* gizmos = scene().service<engine::Gizmos>())
        gizmos->sphere(transform().position(), size);
}
