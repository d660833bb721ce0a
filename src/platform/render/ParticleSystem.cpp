/*
 * Keeps a flat list of live particles. simulate() ages, moves and removes them first, then works
 * out which bursts and how much of the steady rate fall due and passes both to emit(). The cycle
 * clock, rate count and burst index describe one cycle and are reset together. submit() turns each
 * age into a size and colour.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

void ParticleSystem::onCreate() {
    // Emission never allocates past the first fill.
    particles_.reserve(static_cast<size_t>(std::max(0, settings_.maxParticles)));
    if (settings_.playOnCreate) play();
}

void ParticleSystem::onUpdate() {
    simulate(scene().time().delta);
}

void ParticleSystem::play() {
    // nextBurst_ only moves forward and waits at the first burst not yet due, so in an unsorted
    // list a late burst would hold back earlier ones.
    std::stable_sort(settings_.bursts.begin(), settings_.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) {
                         return a.timeSeconds < b.timeSeconds;
                     });
    playing_ = true;
    cycleTime_ = 0;
    rateEmitted_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::useOwnRandom(uint64_t seed) {
    ownRandom_ = std::make_unique<Random>(seed);
}

void ParticleSystem::emit(int count, glm::vec4 tint) {
    Random& random = ownRandom_ ? *ownRandom_ : scene().random();
    const ParticleSettings& s = settings_;
    Vec3 origin = transform().position();
    Quat rotation = transform().rotation();
    Vec3 axis =
        glm::normalize(rotation * (glm::length(s.direction) > 0 ? s.direction : Vec3(0, 1, 0)));
    // Two axes across the emission direction, for picking a direction in the cone.
    Vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0)))
                                        : glm::normalize(glm::cross(axis, Vec3(1, 0, 0)));
    Vec3 across = glm::cross(axis, side);
    // An even pick of the cosine between this and 1 spreads directions evenly over the cone's cap;
    // an even pick of the angle would crowd them around the axis.
    float cosSpread = std::cos(glm::radians(std::clamp(s.spreadDegrees, 0.0f, 180.0f)));
    for (int i = 0; i < count && particles_.size() < static_cast<size_t>(s.maxParticles); ++i) {
        float cosTheta = random.range(cosSpread, 1.0f);
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = random.range(0.0f, glm::two_pi<float>());
        Vec3 dir = axis * cosTheta + (side * std::cos(phi) + across * std::sin(phi)) * sinTheta;
        float speed = s.startSpeed * (1 + random.range(-s.speedVariation, s.speedVariation));
        float life =
            s.lifetimeSeconds * (1 + random.range(-s.lifetimeVariation, s.lifetimeVariation));
        Vec3 offset{0};
        if (s.emitRadius > 0)
            offset =
                Vec3(random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f)) *
                s.emitRadius;
        // The lifetime floor keeps submit() from dividing by zero.
        particles_.push_back({origin + offset, dir * speed, 0, std::max(0.01f, life), tint});
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds < 0) return;
    const ParticleSettings& s = settings_;
    // Age and move what is alive first, so particles emitted below start at age 0.
    float damping = std::max(0.0f, 1 - s.drag * seconds);
    // With drag 2 and a 0.1 s step, damping is 0.8; from 0.5 s up it is 0, so a long step cancels
    // the old velocity instead of reversing it.
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity = p.velocity * damping + s.gravity * seconds;
        p.position += p.velocity * seconds;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;

    cycleTime_ += seconds;
    // Bursts and the rate within this cycle; a looping system wraps into the next cycle.
    while (true) {
        float end = std::min(cycleTime_, s.durationSeconds);
        while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].timeSeconds <= end)
            emit(s.bursts[nextBurst_++].count);
        // From the cycle's total, not per-frame sums, so float steps never lose a particle.
        int due = static_cast<int>(s.ratePerSecond * end + 1e-3f) - rateEmitted_;
        // At 10 per second, steps ending at 0.25 s and 0.5 s give totals of 2 and 5, so 2 and then
        // 3 are due. Particles dropped at maxParticles still count and are not made up later.
        rateEmitted_ += std::max(0, due);
        emit(due);
        if (cycleTime_ < s.durationSeconds) break;
        if (!s.loop) {
            if (particles_.empty()) playing_ = false;
            break;
        }
        // Overshoot carries over: 2.3 s on a 1 s cycle finishes two cycles and leaves 0.3 s in the
        // third. The floor moves the clock on even when the duration is zero.
        cycleTime_ -= std::max(s.durationSeconds, 1e-3f);
        rateEmitted_ = 0;
        nextBurst_ = 0;
    }
}

void ParticleSystem::submit(DrawList& list) const {
    const ParticleSettings& s = settings_;
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        list.addParticle(p.position, glm::mix(s.startSize, s.endSize, t),
                         glm::mix(s.startColour, s.endColour, t) * p.tint);
    }
}

} // namespace engine
