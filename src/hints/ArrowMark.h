// A one-time arrow marker: spins, bobs, carries a world message, and shows only while its stored
// flag (a scene key of its object's name) reads 1. The ball touching it writes 0, so it never
// shows again until the store is wiped.
#pragma once

#include "core/BaseBehaviour.h"

#include <cstdint>

enum class IsEnable : int32_t { No = 0, Yes = 1 };

class ArrowMark : public BaseBehaviour {
public:
    IsEnable isEnable = IsEnable::No;
    float moveSpeed = 1;    // seconds of one bob up to height 1.5
    float rotateSpeed = 10; // degrees per second
    // The world height the bob reaches.
    static constexpr float kBobHeight = 1.5f;

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Volume& other) override;

private:
    void showMessage(bool on);
};
