// What the player hears and sees when something happens on the track, in the finale or on a
// panel: the event's sound, a burst, a number pop over a gate, a camera shake on hits, a pulse
// of the HUD on pickups. Class-wide one-line hooks, so callers need no instance and nothing
// happens without one (tests, tools).
#pragma once

#include "core/SingletonManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"

#include <string>
#include <vector>

class Feedback : public SingletonManager<Feedback> {
public:
    static void Pickup();
    // A gate passed at `at` (its foot): its number rises from it.
    static void Gate(engine::Vec3 at, const std::string& number, bool raises);
    static void Hit(engine::Vec3 at);
    static void Throw();
    static void Rated(bool hit);
    static void Coin();
    static void Click();
    static void Upgrade();

    // Scene data.
    std::vector<engine::Ref<engine::AudioSource>> sounds; // one per clip, found by clip name
    engine::Ref<engine::ParticleSystem> gateBurst, hitBurst;
    std::vector<engine::Ref<engine::TextLabel>> pops; // used in turn
    engine::Ref<engine::Object> pickupPulse;          // a HUD object that throbs on pickups
    engine::Ref<engine::VirtualCamera> shakeCamera;   // its aim trembles on hits
    float shakeSeconds = 0.3f;
    float shakeAmplitude = 0.18f; // world units of the aim point

protected:
    void onLateUpdate() override;

private:
    void play(const char* clip, bool overlap = false);
    void pop(engine::Vec3 at, const std::string& text, engine::Vec4 colour);
    void pulse();
    float jitter(); // -1..1

    size_t nextPop = 0;
    float shakeLeft = 0;
    engine::Vec3 shakeApplied{0}; // what the last frame added to the aim, taken off again
    uint32_t shakeSeed = 0x2545f491u;
};
