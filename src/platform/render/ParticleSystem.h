// Particles: camera-facing soft discs emitted from the object in bursts and at a steady rate,
// moving under gravity, with size and colour going from start to end over each one's life.
// Simulated in world space on the scene's scaled time with the scene's random generator, so a
// seeded run is repeatable.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/DrawList.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

struct ParticleBurst {
    float timeSeconds = 0; // after play()
    int count = 10;
};

struct ParticleSettings {
    float durationSeconds = 1; // one cycle of emission
    bool loop = false;         // repeat the cycle (bursts again) until stop()
    bool playOnCreate = false;
    float ratePerSecond = 0; // steady emission during the cycle
    std::vector<ParticleBurst> bursts;
    int maxParticles = 256; // emission beyond this is dropped
    float lifetimeSeconds = 1;
    float lifetimeVariation = 0.25f;          // fraction: lifetime is scaled by 1 +- this
    float startSpeed = 3;                     // world units per second
    float speedVariation = 0.3f;              // fraction
    glm::vec3 direction{0, 1, 0};             // in the object's space
    float spreadDegrees = 35;                 // cone half-angle around direction; 180 is every way
    float emitRadius = 0;                     // particles start within this sphere, world units
    glm::vec3 gravity{0, -9.81f, 0};          // world units per second squared
    float drag = 0;                           // fraction of speed lost per second
    float startSize = 0.25f, endSize = 0.05f; // diameters, world units
    glm::vec4 startColour{1, 1, 1, 1}, endColour{1, 1, 1, 0};
};

class ParticleSystem : public Behaviour, public Drawable {
public:
    explicit ParticleSystem(ParticleSettings settings = {}) : settings_(std::move(settings)) {}

    ParticleSettings& settings() { return settings_; }

    // Starts a cycle from its beginning (bursts fire again); particles alive are kept.
    void play();
    // Stops emitting; with clear the particles alive vanish too.
    void stop(bool clear = false);
    // True from play() until stop(), or until a non-looping cycle is over and all have died.
    bool isPlaying() const { return playing_; }
    // Emits `count` particles now, playing or not; `tint` multiplies their colours.
    void emit(int count, glm::vec4 tint = glm::vec4(1));
    // Draws from a generator of its own from now on: effects that fire on every pickup then
    // leave the scene's seeded sequence (and so a seeded run) alone.
    void useOwnRandom(uint64_t seed);
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Advances by `seconds` of scaled time (the per-frame callback calls this).
    void simulate(float seconds);
    void submit(DrawList& list) const override;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime; // seconds
        glm::vec4 tint;
    };

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::unique_ptr<Random> ownRandom_;
    bool playing_ = false;
    float cycleTime_ = 0; // seconds into the current cycle
    int rateEmitted_ = 0; // particles the steady rate gave in this cycle
    size_t nextBurst_ = 0;
};

} // namespace engine
