// A physics body on an object with a volume. While its gravity is off (or it is kinematic) the
// object's transform leads and the volume follows it; with gravity on the simulation owns the
// pose: the first volume on the object falls, lands on solid volumes and tumbles, and the
// object's transform is written back after every step.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class Body : public Component {
public:
    explicit Body(bool gravity = true, bool kinematic = false, float massKg = 1.0f);

    bool gravity() const { return gravity_; }
    void setGravity(bool on);
    bool kinematic() const { return kinematic_; }
    void setKinematic(bool on);
    float mass() const { return massKg_; }
    void setMass(float kg);
    // True when the simulation moves the object.
    bool simulated() const { return gravity_ && !kinematic_ && isActiveAndEnabled(); }

protected:
    // A body that cannot fall changes nothing for its volumes by coming or going.
    void onEnable() override {
        if (gravity_ && !kinematic_) changed();
    }
    void onDisable() override {
        if (gravity_ && !kinematic_) changed();
    }

private:
    void changed();

    bool gravity_;
    bool kinematic_;
    float massKg_;
};

} // namespace engine
