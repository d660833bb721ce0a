#include "audio/Feedback.h"

#include "audio/GameSounds.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <fmt/format.h>

using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kPopRise = 1.4f, kPopSeconds = 0.8f; // world units, up from the gate's top
constexpr float kPopHeight = 2.8f;
// A pop keeps this far from the others in flight: a line's height up, about a word across.
constexpr float kPopGap = 1.1f, kPopAcross = 2.5f;
constexpr Vec4 kRaiseColour = engine::rgb(0x17804a), kLowerColour = engine::rgb(0xd62f4b);
constexpr Vec4 kSickColour = engine::rgb(0x6a3fb5);
// A pop's bold letters are at most this wide for their height; it keeps this far in from the
// screen's sides, in pixels per pixel of screen width, and below the HUD's top row of pills
// and the gear under them (canvas units from the top).
constexpr float kLetterWidth = 0.62f, kPopScaleMost = 1.1f, kEdgeRoom = 0.02f;
constexpr float kHudTop = 340;
// Near the camera over a grown ball a pop would cover the gates it is about; no taller than
// this share of the screen's height.
constexpr float kPopTallest = 0.05f;
constexpr float kPulseScale = 1.3f, kPulseSeconds = 0.08f;
constexpr int kGateSparks = 18, kHitSparks = 26;
constexpr int kPickupBits = 5, kHitBitsPerColour = 14;

} // namespace

void Feedback::Pickup(Vec3 at, Vec4 colour) {
    Feedback* f = Instance();
    if (!f) return;
    f->play(GameSounds::Pickup);
    f->pulse();
    if (f->foodBurst) {
        f->foodBurst->transform().setPosition(at);
        f->foodBurst->emit(kPickupBits, colour);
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

void Feedback::Pool(Vec3 at, const std::string& number, const std::string& word, bool sick) {
    Feedback* f = Instance();
    if (!f) return;
    f->play(GameSounds::Dip, true);
    Vec3 above = at + Vec3(0, kPopHeight, 0);
    f->pop(above, number, kRaiseColour);
    if (!word.empty()) f->pop(above, word, sick ? kSickColour : kRaiseColour);
}

void Feedback::Hit(Vec3 at, int knocked, std::span<const Vec4> colours) {
    Feedback* f = Instance();
    if (!f) return;
    f->play(GameSounds::Hit, true);
    if (f->hitBurst) {
        f->hitBurst->transform().setPosition(at);
        f->hitBurst->emit(kHitSparks);
    }
    if (f->foodBurst) {
        f->foodBurst->transform().setPosition(at);
        for (Vec4 colour : colours)
            f->foodBurst->emit(kHitBitsPerColour, colour);
    }
    if (knocked > 0) f->pop(at + Vec3(0, kPopHeight, 0), fmt::format("-{}", knocked), kLowerColour);
    f->aimShake.left = f->shakeSeconds;
    f->barShake.left = f->shakeSeconds;
    f->flashLeft = f->flashSeconds;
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

// Up from `at` in steps of a line until no pop in flight is in the way (two pools side by side
// pop at once, a pool's word goes over its number).
Vec3 Feedback::freeSpot(Vec3 at, const engine::Object& moving) const {
    for (size_t step = 0; step < pops.size(); ++step) {
        auto inTheWay = [&](const engine::Ref<engine::TextLabel>& p) {
            if (!p || &p->object() == &moving || !p->object().activeSelf()) return false;
            Vec3 d = glm::abs(p->object().transform().position() - at);
            return d.y < kPopGap && d.x < kPopAcross && d.z < kPopAcross;
        };
        if (std::none_of(pops.begin(), pops.end(), inTheWay)) break;
        at.y += kPopGap;
    }
    return at;
}

void Feedback::pop(Vec3 at, const std::string& text, Vec4 colour) {
    if (pops.empty()) return;
    engine::TextLabel* label = pops[nextPop++ % pops.size()].get();
    if (!label) return;
    engine::Object& o = label->object();
    at = freeSpot(at, o);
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

// A pop near the road's edge, or over a lane at a narrow screen's side, is drawn in from the
// side so it is read whole, and one over a grown ball is drawn smaller and down out from under
// the HUD.
// The rise tween sets the height afresh every frame, so the height is mended every frame too.
void Feedback::keepPopsOnScreen() const {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    engine::Vec2 screen = camera->viewportSize();
    float ceiling = screen.y - kHudTop * engine::Canvas::scaleFor(screen, engine::Vec2(1080, 1920));
    Vec3 right = camera->transform().right();
    right = glm::normalize(Vec3(right.x, 0, right.z));
    for (const auto& ref : pops) {
        if (!ref || !ref->object().activeSelf()) continue;
        engine::Transform& t = ref->object().transform();
        // Twice: near the camera one step's measure of a pixel is not the next one's.
        for (int pass = 0; pass < 2; ++pass) {
            Vec3 seen = camera->worldToScreen(t.position());
            if (seen.z <= 0) break;
            float perUnit = camera->worldToScreen(t.position() + right).x - seen.x;
            float perUp = camera->worldToScreen(t.position() + Vec3(0, 1, 0)).y - seen.y;
            if (perUnit <= 0 || perUp <= 0) break;
            ref->size = std::min(popSize, kPopTallest * screen.y / perUnit);
            float high = ref->size * kPopScaleMost * perUnit; // it faces the camera
            float half = 0.5f * static_cast<float>(ref->text.size()) * kLetterWidth * high;
            half = std::min(half + kEdgeRoom * screen.x, 0.5f * screen.x);
            float in = std::clamp(seen.x, half, screen.x - half) - seen.x;
            float down = std::min(0.0f, ceiling - (seen.y + 0.5f * high));
            if (in == 0 && down == 0) break;
            t.setPosition(t.position() + right * (in / perUnit) + Vec3(0, down / perUp, 0));
        }
    }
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

// Its own sequence, so shakes leave the scene's seeded draws to the game.
Vec3 Feedback::Shake::next(float delta, float seconds, float amplitude) {
    applied = Vec3(0);
    if (left <= 0) return applied;
    left -= delta;
    auto jitter = [this] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
    };
    float strength = amplitude * std::max(left, 0.0f) / seconds;
    applied = Vec3(jitter(), jitter(), 0) * strength;
    return applied;
}

// The shake moves the run camera's aim point, so the framing the flow controller sets is never
// changed for good.
void Feedback::shakeAim(float delta) {
    if (!shakeCamera) return;
    Vec3& aim = shakeCamera->aim.trackedObjectOffset;
    aim -= aimShake.applied;
    aim += aimShake.next(delta, shakeSeconds, shakeAmplitude);
}

void Feedback::shakeBar(float delta) {
    if (!fillBar || (barShake.left <= 0 && barShake.applied == Vec3(0))) return;
    engine::Transform& t = fillBar->transform();
    Vec3 rest = t.localPosition() - barShake.applied;
    t.setLocalPosition(rest + barShake.next(delta, shakeSeconds, barShakePixels));
}

void Feedback::flash(float delta) {
    if (flashLeft <= 0) return;
    flashLeft = std::max(0.0f, flashLeft - delta);
    float alpha = flashAlpha * flashLeft / flashSeconds;
    for (auto& edge : edgeFlash) {
        if (!edge) continue;
        edge->color.w = alpha;
        edge->object().setActive(alpha > 0);
    }
}

void Feedback::onLateUpdate() {
    float delta = scene().time().delta;
    keepPopsOnScreen();
    shakeAim(delta);
    shakeBar(delta);
    flash(delta);
}
