/*
 * Finds the main camera once at start, then copies its rotation to both the anchor and the element
 * in each physics step, and moves the element onto the anchor.
 */
#include "hints/WorldUIFollowObj.h"

#include "platform/camera/Camera.h"

void WorldUIFollowObj::onStart() {
    if (engine::Camera* camera = engine::Camera::main(scene())) camTrans = &camera->object();
}

void WorldUIFollowObj::onFixedUpdate() {
    if (!camTrans || !UI || !UIPos) return;
    engine::Quat facing = camTrans->transform().rotation();
    UIPos->transform().setRotation(facing);
    UI->transform().setRotation(facing);
    UI->transform().setPosition(UIPos->transform().position());
}
