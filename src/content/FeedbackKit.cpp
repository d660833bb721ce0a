/*
 * Builds the feedback object with its sound sources, particle bursts and a fixed set of number
 * labels, and hands the sources their clips in a separate step. buildFeedback names each source
 * object after a sound, and giveFeedbackClips later pairs sources and clips by that name, so a
 * renamed source object would stay silent. Sources that already hold a clip are passed over, so a
 * repeated call does not restart them.
 */
#include "content/FeedbackKit.h"

#include "audio/GameSounds.h"
#include "content/Palette.h"
#include "platform/core/Scene.h"

#include <string_view>

using engine::Object;
using engine::rgb;

namespace {

// Gates come in pairs a few units apart, a pool says two things: six pops never overlap.
constexpr int kPops = 6;
constexpr uint64_t kFoodBurstSeed = 0x5eed'f00d;

// Particles shrink from `size` to 0.02 while their colour runs from `from` to `to`. The callers
// pass an end colour with zero alpha, so a burst fades out as it shrinks.
engine::ParticleSettings burst(glm::vec4 from, glm::vec4 to, float speed, float size) {
    engine::ParticleSettings s;
    s.lifetimeSeconds = 0.5f;
    s.startSpeed = speed;
    s.spreadDegrees = 180;
    s.emitRadius = 0.3f;
    s.gravity = {0, -4, 0};
    s.drag = 1.5f;
    s.startSize = size;
    s.endSize = 0.02f;
    s.startColour = from;
    s.endColour = to;
    return s;
}

} // namespace

const std::vector<engine::ClipPtr>& gameClips() {
    static const std::vector<engine::ClipPtr> clips = GameSounds::Clips();
    return clips;
}

void giveFeedbackClips(Feedback& feedback) {
    // An empty reference is skipped before its object is asked for a name.
    for (auto& source : feedback.sounds)
        for (const engine::ClipPtr& clip : gameClips())
            if (source && !source->clip() && clip->name == source->object().name())
                giveClip(*source, clip);
}

void giveClip(engine::AudioSource& source, engine::ClipPtr clip) {
    source.setClip(std::move(clip));
    if (source.playOnAwake && source.isActiveAndEnabled()) source.play(); // it woke silent
}

Feedback& buildFeedback(Object& root, Object& soundParent, engine::VirtualCamera& runCamera) {
    engine::Scene& scene = root.scene();
    Object& sounds = scene.create("Sounds", &soundParent);
    Object& o = scene.create("Feedback", &root);
    auto& feedback = o.add<Feedback>();
    for (const char* name : GameSounds::All) {
        // The string_view makes == compare characters, where two plain char pointers would compare
        // addresses.
        if (std::string_view(name) == GameSounds::Rolling) continue; // the rolling source has it
        auto& source = scene.create(name, &sounds).add<engine::AudioSource>();
        if (std::string_view(name) == GameSounds::Music) {
            source.setLoop(true);
            // Set while the source has no clip yet: giveClip reads this flag to start the music
            // when the clip arrives.
            source.playOnAwake = true;
        }
        // The list skips the rolling sound, so its positions need not match those in
        // GameSounds::All.
        feedback.sounds.emplace_back(&source);
    }
    Object& gate = scene.create("GateBurst", &o);
    feedback.gateBurst =
        &gate.add<engine::ParticleSystem>(burst(rgb(0xfff3a0), rgb(0xffffff, 0), 5, 0.28f));
    Object& hit = scene.create("HitBurst", &o);
    feedback.hitBurst =
        &hit.add<engine::ParticleSystem>(burst(palette::vanilla, rgb(0xff8fa8, 0), 7, 0.35f));
    // Bits of the food itself, white tinted by each food's colour.
    Object& food = scene.create("FoodBurst", &o);
    engine::ParticleSettings bits = burst(rgb(0xffffff), rgb(0xffffff, 0), 4, 0.22f);
    // Changed on this copy before the system is made from it, so the other bursts keep 0.5
    // seconds.
    bits.lifetimeSeconds = 0.4f;
    auto& foodBurst = food.add<engine::ParticleSystem>(bits);
    foodBurst.useOwnRandom(kFoodBurstSeed);
    feedback.foodBurst = &foodBurst;
    for (int i = 0; i < kPops; ++i) {
        Object& pop = scene.create("Pop" + std::to_string(i), &o);
        auto& label = pop.add<engine::TextLabel>("", feedback.popSize, palette::textLight);
        label.outline = rgb(0xffffff); // opaque: the pop's colours read at 4.5:1 on it
        feedback.pops.emplace_back(&label);
        pop.setActive(false);
    }
    feedback.shakeCamera = &runCamera;
    return feedback;
}
