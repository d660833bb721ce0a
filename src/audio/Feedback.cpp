/*
 * Answers game events with sound, particles, number pops, a camera shake and a HUD pulse. The
 * static hooks look up the single instance and do nothing without it, and absent scene parts are
 * skipped one by one. Most effects are finished by tweens; the shake alone is carried from frame
 * to frame, with a hit setting the time left and the late update spending it.
 */
#include "audio/Feedback.h"

#include "audio/GameSounds.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kPopRise = 1.4f, kPopSeconds = 0.8f; // world units, up from the gate's top
constexpr float kPopHeight = 2.8f;
constexpr Vec4 kRaiseColour = engine::rgb(0x17804a), kLowerColour = engine::rgb(0xd62f4b);
constexpr float kPulseScale = 1.3f, kPulseSeconds = 0.08f;
constexpr int kGateSparks = 18, kHitSparks = 26;

} // namespace

void Feedback::Pickup() {
    if (Feedback* f = Instance()) {
        f->play(GameSounds::Pickup);
        f->pulse();
    }
}

void Feedback::Gate(Vec3 at, const std::string& number, bool raises) {
    Feedback* f = Instance();
    if (!f) return;
    f->play(raises ? GameSounds::GateUp : GameSounds::GateDown, true);
    f->pop(at + Vec3(0, kPopHeight, 0), number, raises ? kRaiseColour : kLowerColour);
    if (f->gateBurst) {
        f->gateBurst->transform().setPosition(at + Vec3(0, 1.2f, 0));
        f->gateBurst->emit(kGateSparks);
    }
}

void Feedback::Hit(Vec3 at) {
    Feedback* f = Instance();
    if (!f) return;
    f->play(GameSounds::Hit, true);
    if (f->hitBurst) {
        f->hitBurst->transform().setPosition(at);
        f->hitBurst->emit(kHitSparks);
    }
    // A new hit restarts the shake at full length; hits do not add up.
    f->shakeLeft = f->shakeSeconds;
}

void Feedback::Throw() {
    if (Feedback* f = Instance()) f->play(GameSounds::Throw, true);
}

void Feedback::Rated(bool hit) {
    if (Feedback* f = Instance()) f->play(hit ? GameSounds::Cheer : GameSounds::Miss, true);
}

void Feedback::Coin() {
    if (Feedback* f = Instance()) f->play(GameSounds::Coin);
}

void Feedback::Click() {
    if (Feedback* f = Instance()) f->play(GameSounds::Click, true);
}

void Feedback::Upgrade() {
    if (Feedback* f = Instance()) f->play(GameSounds::Upgrade, true);
}

void Feedback::play(const char* clip, bool overlap) {
    for (auto& source : sounds) {
        if (!source || !source->clip() || source->clip()->name != clip) continue;
        // Without overlap a clip that is still playing is left to finish rather than restarted.
        if (overlap || !source->isPlaying()) source->play();
        return;
    }
}

void Feedback::pop(Vec3 at, const std::string& text, Vec4 colour) {
    if (pops.empty()) return;
    // Labels are reused in rotation, so with more pops at once than labels the oldest one is taken
    // over.
    engine::TextLabel* label = pops[nextPop++ % pops.size()].get();
    if (!label) return;
    engine::Object& o = label->object();
    // A reused label may still be rising from its last pop; its old tweens would pull it away from
    // the new position.
    engine::tweensOf(o).killTweensOf(o);
    o.setActive(true);
    o.transform().setPosition(at);
    o.transform().setLocalScale(Vec3(0.6f));
    label->text = text;
    label->colour = colour;
    engine::Ref<engine::Object> ref = &o;
    engine::tweensOf(o).scale(o, Vec3(1), 0.15f).ease(engine::Ease::OutBack);
    engine::tweensOf(o).moveY(o, at.y + kPopRise, kPopSeconds).onComplete([ref] {
        if (ref) ref->setActive(false);
    });
}

// Its own sequence, so shakes leave the scene's seeded draws to the game.
float Feedback::jitter() {
    // Unsigned overflow is intended and wraps. The top 24 bits divided by 2^23 give 0 to just
    // under 2, so the result runs from -1 to just under 1.
    shakeSeed = shakeSeed * 1664525u + 1013904223u;
    return static_cast<float>(shakeSeed >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void Feedback::pulse() {
    if (!pickupPulse) return;
    engine::Object& o = *pickupPulse;
    // A pulse under way is left alone, since resetting the scale to 1 in the middle would show as
    // a jump.
    if (engine::tweensOf(o).isTweening(o)) return;
    o.transform().setLocalScale(Vec3(1));
    // Two yoyo loops go from 1 to 1.3 and back, 0.16 s in all.
    engine::tweensOf(o).scale(o, Vec3(kPulseScale), kPulseSeconds).loops(2, engine::LoopType::Yoyo);
}

// The shake moves the run camera's aim point; what was added last frame is taken off first,
// so the framing the flow controller sets is never changed for good.
void Feedback::onLateUpdate() {
    if (!shakeCamera) return;
    Vec3& aim = shakeCamera->aim.trackedObjectOffset;
    aim -= shakeApplied;
    shakeApplied = Vec3(0);
    // Comes after the old offset is taken off, so the aim is back in place once the shake ends.
    if (shakeLeft <= 0) return;
    shakeLeft -= scene().time().delta;
    // Fades in a straight line: with 0.15 s of 0.3 left, an amplitude of 0.18 gives 0.09. The max
    // keeps the last frame, which may overshoot zero, from giving a negative strength.
    float strength = shakeAmplitude * std::max(shakeLeft, 0.0f) / shakeSeconds;
    shakeApplied = Vec3(jitter(), jitter(), 0) * strength;
    aim += shakeApplied;
}
