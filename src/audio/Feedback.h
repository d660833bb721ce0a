// What the player hears and sees when something happens on the track, in the finale or on a
// panel: the event's sound, a burst, a number pop over a gate, a pool or a hit, a camera shake,
// an edge flash and a shaking fill bar on hits, a pulse of the HUD on pickups. Class-wide
// one-line hooks, so callers need no instance and nothing happens without one (tests, tools).
#pragma once

#include "core/SingletonManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Graphics.h"

#include <span>
#include <string>
#include <vector>

class Feedback : public SingletonManager<Feedback> {
public:
    // A food of `colour` stuck to the ball at `at`.
    static void Pickup(engine::Vec3 at, engine::Vec4 colour);
    // A gate passed at `at` (its foot): its number rises from it.
    static void Gate(engine::Vec3 at, const std::string& number, bool raises);
    // The ball at `at` dipped into a pool: what it gained rises from it, and the cream's word
    // ("SICK!") above that when there is one.
    static void Pool(engine::Vec3 at, const std::string& number, const std::string& word,
                     bool sick);
    // The ball at `at` hit a hazard that knocked `knocked` food off, of these colours.
    static void Hit(engine::Vec3 at, int knocked, std::span<const engine::Vec4> colours);
    static void Throw();
    static void Rated(bool hit);
    static void Coin();
    static void Click();
    static void Upgrade();

    // Scene data.
    std::vector<engine::Ref<engine::AudioSource>> sounds; // one per clip, found by clip name
    engine::Ref<engine::ParticleSystem> gateBurst, hitBurst;
    engine::Ref<engine::ParticleSystem> foodBurst;     // tinted per food, on pickups and hits
    std::vector<engine::Ref<engine::TextLabel>> pops;  // used in turn
    float popSize = 0.9f;                              // a pop's line height, world units
    engine::Ref<engine::Object> pickupPulse;           // a HUD object that throbs on pickups
    engine::Ref<engine::Object> fillBar;               // a HUD object that shakes on hits
    std::vector<engine::Ref<engine::Image>> edgeFlash; // the screen's edges, red on hits
    engine::Ref<engine::VirtualCamera> shakeCamera;    // its aim trembles on hits
    float shakeSeconds = 0.3f;
    float shakeAmplitude = 0.18f; // world units of the aim point
    float barShakePixels = 14;    // canvas units
    float flashSeconds = 0.35f;
    float flashAlpha = 0.6f;

protected:
    void onLateUpdate() override;

private:
    // A wobble that fades over its time; what the last frame added is taken off first, so what
    // it moves always comes back to where the game put it.
    struct Shake {
        float left = 0;
        engine::Vec3 applied{0};
        uint32_t seed;
        engine::Vec3 next(float delta, float seconds, float amplitude);
    };

    void play(const char* clip, bool overlap = false);
    void pop(engine::Vec3 at, const std::string& text, engine::Vec4 colour);
    engine::Vec3 freeSpot(engine::Vec3 at, const engine::Object& moving) const;
    void keepPopsOnScreen() const;
    void pulse();
    void shakeAim(float delta);
    void shakeBar(float delta);
    void flash(float delta);

    size_t nextPop = 0;
    Shake aimShake{0, engine::Vec3(0), 0x2545f491u};
    Shake barShake{0, engine::Vec3(0), 0x9e3779b9u};
    float flashLeft = 0;
};
