/*
 * Keeps enabled cameras and blenders in the order they were added and drives them once per update.
 * The lists hold plain pointers without owning them, so each add needs a matching remove before
 * the component goes away.
 */
#include "platform/camera/Cameras.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Object.h"

#include <algorithm>

namespace engine {
namespace {

template <class T> void erase(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    // Erasing keeps the order of the rest, which main() relies on for its fallback. An item that
    // is not listed is ignored.
    if (it != list.end()) list.erase(it);
}

} // namespace

Camera* Cameras::main() const {
    for (Camera* c : cameras_)
        if (c->object().compareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void Cameras::update(float deltaSeconds) {
    // Every virtual camera is placed before any blender runs, so blenders read this frame's poses.
    for (VirtualCamera* c : virtualCameras_)
        c->updatePose(deltaSeconds);
    for (CameraBlender* b : blenders_)
        b->update(deltaSeconds, virtualCameras_);
}

void Cameras::add(Camera& camera) {
    cameras_.push_back(&camera);
}
void Cameras::remove(Camera& camera) {
    erase(cameras_, camera);
}
void Cameras::add(VirtualCamera& camera) {
    virtualCameras_.push_back(&camera);
}
void Cameras::remove(VirtualCamera& camera) {
    erase(virtualCameras_, camera);
}
void Cameras::add(CameraBlender& blender) {
    blenders_.push_back(&blender);
}
void Cameras::remove(CameraBlender& blender) {
    erase(blenders_, blender);
}

} // namespace engine
