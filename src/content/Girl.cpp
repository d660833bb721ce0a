/*
 * Assembles the girl from primitive meshes and animates her in code, with no imported model or
 * clip. buildGirl makes the object tree, hands the parts the level needs to the LevelMessage, and
 * gives her an Animator whose states call the pose functions here. Each pose function fills a Pose
 * from normalised time and passes it to apply, which finds the parts by name, so the names given
 * while building and the names looked up must agree. The reactions are first blended with the rest
 * pose, so they begin and end at it. The meshes and the controller are built once and shared by
 * every girl.
 */
#include "content/Girl.h"

#include "content/Palette.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "economy/GirlReactions.h"
#include "platform/animation/Animator.h"
#include "platform/core/Pi.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "run/FallAside.h"
#include "run/GameManager.h"
#include "run/ThrowTarget.h"

#include <cmath>
#include <tuple>

using engine::Material;
using engine::MeshPtr;
using engine::Object;
using engine::rgb;
using engine::Vec3;
using engine::Vec4;
namespace meshes = engine::meshes;

namespace {

using engine::kPi;
constexpr Vec4 kSkin = rgb(0xffd9c2), kSickSkin = rgb(0xa8d86e);
constexpr Vec4 kDress = rgb(0xff9ecb), kHair = rgb(0x8a5a44), kBow = rgb(0x7fd1ff);
constexpr Vec4 kEye = rgb(0x3b2a4a), kCheek = rgb(0xff8fa8), kWaffle = rgb(0xe8a45c);
// Shoulders are in Body space, so the arms follow the body's hop, sway and squash.
constexpr Vec3 kShoulderL{-0.3f, 1.62f, 0}, kShoulderR{0.3f, 1.62f, 0};
constexpr float kHeadY = 2.08f;
// She holds the cone up over her head, so the scoop landing on it never hides her face.
constexpr Vec3 kHoldL{-172, 0, 14}, kHoldR{-172, 0, -14}; // arm Euler degrees
constexpr float kArmLength = 0.8f;                        // shoulder to hand
// The point sits at 3.45 - 0.95 = 2.5. With the arms in the hold pose the hands come up to about
// 1.62 + 0.77 = 2.39, just under it, so a change to the arm length, shoulders or hold angles has
// to be matched here.
constexpr float kConeRim = 3.45f, kConeHeight = 0.95f;    // rim height, world units

struct Meshes {
    MeshPtr head = shared(meshes::icosphere(0.42f, 4));
    // Radius 0.5, so the scale given to a part made from it is its diameter on each axis.
    MeshPtr ball = shared(meshes::icosphere(0.5f, 3));
    MeshPtr dress = shared(meshes::cone(0.58f, 1.05f));
    // arm() divides by this 0.62 to stretch the limb to kArmLength; change both together.
    MeshPtr limb = shared(meshes::capsule(0.1f, 0.62f, 12, 4));
    MeshPtr leg = shared(meshes::capsule(0.12f, 0.8f, 12, 4));
    MeshPtr bow = shared(meshes::torus(0.12f, 0.05f, 16, 8));
    MeshPtr waffle = shared(meshes::cone(0.36f, 0.95f));
    // The ring radius is 0.5, so a uniform scale of twice the wanted radius gives a band of that
    // radius.
    MeshPtr band = shared(meshes::torus(0.5f, 0.035f, 48, 8));
    MeshPtr box = shared(meshes::box());
};
// Built on the first call and kept until the process ends, so later levels reuse the same meshes.
const Meshes& kit() {
    static const Meshes m;
    return m;
}

// With a null mesh the result is a bare pivot: the colour is ignored and nothing is drawn, but
// children can still hang from it.
Object& part(Object& parent, const std::string& name, const MeshPtr& mesh, Vec4 colour, Vec3 at,
             Vec3 scale = Vec3(1)) {
    Object& o = parent.scene().create(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(scale);
    if (mesh) o.add<engine::MeshRenderer>(mesh, Material::litColour(colour));
    return o;
}

// One moment of her body: everything the poses move, absolute, so every state starts clean.
struct Pose {
    float hop = 0;                     // world units up
    float sway = 0;                    // degrees about the forward axis
    float shakeX = 0;                  // world units sideways
    float squash = 1;                  // body height factor
    float headNod = 0;                 // degrees, positive looks down
    Vec3 armL = kHoldL, armR = kHoldR; // Euler degrees
    float sick = 0;                    // 0..1 toward green skin
};

// Writes every animated value on each call, so nothing is left over from the previous state. Body,
// Head, ArmL and ArmR must exist, as the lookups are dereferenced unchecked. The cone, its anchor
// and the aim target hang from the girl rather than from Body, so they stay still while she hops
// or shakes.
void apply(Object& girl, const Pose& p) {
    Object& body = *girl.find("Body");
    body.transform().setLocalPosition({p.shakeX, p.hop, 0});
    body.transform().setLocalEulerAngles({0, 0, p.sway});
    // Scaling is about Body's origin at her feet, so a squash lowers the head without lifting her
    // off the ground.
    body.transform().setLocalScale({1, p.squash, 1});
    Object& head = *body.find("Head");
    head.transform().setLocalEulerAngles({p.headNod, 0, 0});
    Vec4 skin = glm::mix(kSkin, kSickSkin, p.sick);
    // Only the head's own material is tinted; the limbs keep kSkin.
    head.get<engine::MeshRenderer>()->material().colour = skin;
    body.find("ArmL")->transform().setLocalEulerAngles(p.armL);
    body.find("ArmR")->transform().setLocalEulerAngles(p.armR);
}

// 0 at the ends of a reaction, 1 through its middle: poses ease in from and out to the idle.
float envelope(float t) {
    // Smoothstep. The clamp holds the middle at 1: without it, t = 0.5 gives x = 3.33 and the
    // curve would return about -41.
    auto ramp = [](float x) {
        x = glm::clamp(x, 0.0f, 1.0f);
        return x * x * (3 - 2 * x);
    };
    // The first and last 15% of the state are the ramps. At t = 0.075 the first factor is 0.5 and
    // the second is 1, so the pose is half applied.
    return ramp(t / 0.15f) * ramp((1 - t) / 0.15f);
}

// Blends from the default Pose, not from the breathing of idlePose. Fields that rest at 0 are
// simply multiplied by e; squash and the arms rest elsewhere and need a real mix.
Pose mixIdle(const Pose& target, float e) {
    Pose idle, out;
    out.hop = target.hop * e;
    out.sway = target.sway * e;
    out.shakeX = target.shakeX * e;
    out.squash = glm::mix(idle.squash, target.squash, e);
    out.headNod = target.headNod * e;
    out.armL = glm::mix(idle.armL, target.armL, e);
    out.armR = glm::mix(idle.armR, target.armR, e);
    out.sick = target.sick * e;
    return out;
}

// Both sines are 0 at t = 0 and t = 1, so the loop closes without a jump and passes through the
// rest pose that the reactions return to.
void idlePose(Object& girl, float t) {
    Pose p;
    p.squash = 1 + 0.02f * std::sin(t * 2 * kPi);
    p.headNod = 3 * std::sin(t * 2 * kPi);
    apply(girl, p);
}

// Arms thrown up, three hops.
void happyPose(Object& girl, float t) {
    Pose p;
    // abs folds the sine into three arcs: peaks at t = 1/6, 1/2 and 5/6, landings at 1/3 and 2/3.
    p.hop = 0.4f * std::abs(std::sin(t * 3 * kPi));
    // Runs at twice the sine's frequency to stay in step with the hops: at the landing t = 1/3 the
    // height is 0.92, at the peak t = 1/6 it is 1.08.
    p.squash = 1 - 0.08f * std::cos(t * 6 * kPi);
    float wave = 14 * std::sin(t * 8 * kPi);
    p.armL = {-165, 0, -25 + wave};
    p.armR = {-165, 0, 25 - wave};
    p.headNod = -12;
    apply(girl, mixIdle(p, envelope(t)));
}

// A queasy wobble, turning green.
void sickPose(Object& girl, float t) {
    Pose p;
    p.sway = 9 * std::sin(t * 5 * kPi);
    p.squash = 0.95f;
    p.headNod = 14 + 6 * std::sin(t * 7 * kPi);
    float wobble = 6 * std::sin(t * 5 * kPi);
    // The arms swing in opposite directions, so the hands seesaw around the hold pose.
    p.armL = kHoldL + Vec3(wobble, 0, 0);
    p.armR = kHoldR - Vec3(wobble, 0, 0);
    p.sick = 1;
    apply(girl, mixIdle(p, envelope(t)));
}

// Head down, shaking with sobs, still holding up the empty cone.
void cryingPose(Object& girl, float t) {
    Pose p;
    // 23 quick shakes over the state, against the six slower sobs that move the body and arms
    // together.
    p.shakeX = 0.035f * std::sin(t * 46 * kPi);
    p.squash = 0.97f + 0.03f * std::sin(t * 12 * kPi);
    p.headNod = 16;
    float sob = 4 * std::sin(t * 12 * kPi);
    p.armL = kHoldL + Vec3(sob, 0, 0);
    p.armR = kHoldR + Vec3(sob, 0, 0);
    apply(girl, mixIdle(p, envelope(t)));
}

// One immutable controller serves every girl, and the three behaviour objects are shared with it,
// so they are no place for data about a single girl.
std::shared_ptr<const engine::AnimatorController> girlController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->addState({"Idle", 2.0f, true, idlePose});
        c->addState({"Happy", 2.6f, false, happyPose});
        c->addState({"Sick", 3.2f, false, sickPose});
        c->addState({"Crying", 3.0f, false, cryingPose});
        for (const char* trigger :
             {NameCode::HappyAnim, NameCode::SickAnim, NameCode::CryingAnim}) {
            c->addTrigger(trigger);
            // The trigger's text is also used as the state name, so the NameCode values must match
            // the names passed to addState. Reactions are entered only from Idle, with no
            // transition from one to another.
            c->addTransition({"Idle", trigger, trigger});
            // No trigger here: the state returns to Idle at its end, 1.0 in normalised time, when
            // the envelope is back at 0.
            c->addTransition({trigger, "Idle", "", 1.0f});
        }
        c->addBehaviour("Happy", std::make_shared<HappyAnim>());
        c->addBehaviour("Sick", std::make_shared<SickAnim>());
        c->addBehaviour("Crying", std::make_shared<CryingAnim>());
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The pivot sits at the shoulder and the limb hangs below it, so turning the pivot swings the
// whole arm. It is built pointing straight down; the poses raise it.
Object& arm(Object& body, const std::string& name, Vec3 shoulder) {
    Object& pivot = part(body, name, nullptr, {}, shoulder);
    part(pivot, "Upper", kit().limb, kSkin, {0, -kArmLength / 2, 0}, {1, kArmLength / 0.62f, 1});
    part(pivot, "Hand", kit().ball, kSkin, {0, -kArmLength, 0}, Vec3(0.22f));
    return pivot;
}

// Everything is a child of Head, so a nod carries the whole face. The face is on +z.
void buildHead(Object& body) {
    const Meshes& m = kit();
    Object& head = part(body, "Head", m.head, kSkin, {0, kHeadY, 0});
    // The head mesh again, slightly larger but moved back: its front reaches -0.06 + 0.42 * 1.06 =
    // 0.385, short of the head's 0.42, so the face stays uncovered.
    part(head, "Hair", m.head, kHair, {0, 0.1f, -0.06f}, {1.08f, 0.98f, 1.06f});
    part(head, "PigtailL", m.ball, kHair, {-0.45f, 0.05f, -0.05f}, Vec3(0.32f));
    part(head, "PigtailR", m.ball, kHair, {0.45f, 0.05f, -0.05f}, Vec3(0.32f));
    Object& bow = part(head, "Bow", m.bow, kBow, {0.22f, 0.42f, 0});
    bow.transform().setLocalEulerAngles({70, 0, 20});
    part(head, "EyeL", m.ball, kEye, {-0.14f, 0.02f, 0.38f}, {0.1f, 0.14f, 0.06f});
    part(head, "EyeR", m.ball, kEye, {0.14f, 0.02f, 0.38f}, {0.1f, 0.14f, 0.06f});
    part(head, "CheekL", m.ball, kCheek, {-0.25f, -0.1f, 0.33f}, {0.13f, 0.07f, 0.05f});
    part(head, "CheekR", m.ball, kCheek, {0.25f, -0.1f, 0.33f}, {0.13f, 0.07f, 0.05f});
    part(head, "Mouth", m.ball, kCheek, {0, -0.16f, 0.39f}, {0.12f, 0.05f, 0.04f});
}

engine::ParticleSystem& effect(Object& parent, const std::string& name, Vec3 at,
                               engine::ParticleSettings settings) {
    Object& o = parent.scene().create(name, &parent);
    o.transform().setLocalPosition(at);
    return o.add<engine::ParticleSystem>(std::move(settings));
}

engine::ParticleSettings tears() {
    engine::ParticleSettings s;
    s.loop = true;
    s.playOnCreate = true;
    s.ratePerSecond = 14;
    s.lifetimeSeconds = 0.7f;
    s.startSpeed = 1.6f;
    s.direction = {0, 0.6f, 1};
    s.spreadDegrees = 25;
    s.startSize = 0.12f;
    s.endSize = 0.06f;
    s.startColour = rgb(0x7cc8ff);
    s.endColour = rgb(0xbfe6ff, 0.2f);
    return s;
}

engine::ParticleSettings bubbles() {
    engine::ParticleSettings s;
    s.loop = true;
    s.playOnCreate = true;
    s.ratePerSecond = 10;
    s.lifetimeSeconds = 1.4f;
    s.startSpeed = 0.6f;
    s.spreadDegrees = 50;
    s.emitRadius = 0.35f;
    // Upward gravity makes the bubbles rise.
    s.gravity = {0, 0.4f, 0};
    s.startSize = 0.12f;
    s.endSize = 0.3f;
    s.startColour = rgb(0x9be564, 0.9f);
    s.endColour = rgb(0xd8ffb0, 0);
    return s;
}

engine::ParticleSettings splash() {
    engine::ParticleSettings s;
    s.durationSeconds = 0.5f;
    // One burst of 40 at time 0. Unlike the other three effects, this one does not ask to loop or
    // to play on creation.
    s.bursts = {{0, 40}};
    s.lifetimeSeconds = 0.8f;
    s.startSpeed = 4;
    s.spreadDegrees = 70;
    s.startSize = 0.22f;
    s.endSize = 0.05f;
    s.startColour = rgb(0xffffff);
    s.endColour = rgb(0xff9ecb, 0);
    return s;
}

engine::ParticleSettings sparkles() {
    engine::ParticleSettings s;
    s.loop = true;
    s.playOnCreate = true;
    s.ratePerSecond = 16;
    s.lifetimeSeconds = 1.2f;
    s.startSpeed = 1.2f;
    s.spreadDegrees = 180;
    s.emitRadius = 1.5f;
    s.gravity = {0, 0.2f, 0};
    s.startSize = 0.18f;
    s.endSize = 0;
    s.startColour = rgb(0xfff3a0);
    s.endColour = rgb(0xffffff, 0);
    return s;
}

// Bands standing behind her, the lower half hidden below the ground.
Object& rainbow(Object& girl) {
    constexpr unsigned bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x8ce99a, 0x74c0fc, 0xb197fc};
    Object& arc = part(girl, "RainBow", nullptr, {}, {0, 0, -1.2f});
    for (int i = 0; i < 6; ++i) {
        // Radii run from 3.4 down to 2.4. The 0.2 step is less than the thickness of even the
        // smallest band, about 0.34, so no gaps show between the colours.
        float radius = 3.4f - 0.2f * static_cast<float>(i);
        Object& band = part(arc, "Band" + std::to_string(i), kit().band, rgb(bands[i]), {0, 0, 0},
                            {radius * 2, radius * 2, radius * 2});
        band.transform().setLocalEulerAngles({90, 0, 0});
    }
    effect(arc, "Sparkles", {0, 2.5f, 0}, sparkles());
    return arc;
}

engine::TextLabel& ratingLabel(Object& girl) {
    Object& o = girl.scene().create("RatingText", &girl);
    // Attached to the girl rather than Body, so the text keeps still while she moves.
    o.transform().setLocalPosition({0, kConeRim + 2.5f, 0});
    auto& label = o.add<engine::TextLabel>("", 0.9f, rgb(0xffe14d));
    label.outline = rgb(0x8c1d47, 0.95f); // deep enough for the yellow to read on any sky
    return label;
}

} // namespace

Object& buildGirl(Object& parent, Vec3 at, LevelMessage& message) {
    engine::Scene& scene = parent.scene();
    const Meshes& m = kit();
    Object& girl = scene.create("Girl", &parent);
    girl.transform().setPosition(at);
    girl.transform().setEulerAngles({0, 180, 0}); // facing the ball coming down the track

    Object& body = part(girl, "Body", nullptr, {}, {0, 0, 0});
    part(body, "LegL", m.leg, kSkin, {-0.16f, 0.42f, 0});
    part(body, "LegR", m.leg, kSkin, {0.16f, 0.42f, 0});
    part(body, "Dress", m.dress, kDress, {0, 1.12f, 0});
    part(body, "Chest", m.ball, kDress, {0, 1.58f, 0}, {0.56f, 0.5f, 0.46f});
    buildHead(body);
    arm(body, "ArmL", kShoulderL);
    arm(body, "ArmR", kShoulderR);
    Object& face = *body.find("Head");
    // Groups both tears under one object, so a single switch shows or hides them; being under
    // Head, they follow its nod.
    Object& cry = scene.create("CryEffects", &face);
    effect(cry, "TearL", {-0.15f, 0, 0.36f}, tears());
    effect(cry, "TearR", {0.15f, 0, 0.36f}, tears());
    engine::ParticleSystem& sick = effect(face, "SickBubbles", {0, 0.2f, 0.2f}, bubbles());

    // The cone she holds up, point down between her hands, the cream anchor on its rim.
    Object& cone =
        part(girl, "IceCream", m.waffle, kWaffle, {0, kConeRim - kConeHeight / 2, 0.12f});
    cone.transform().setLocalEulerAngles({180, 0, 0});
    Object& anchor = scene.create("iceCreamT", &girl);
    anchor.transform().setLocalPosition({0, kConeRim, 0.12f});
    // Where the aim's arc ends over the cone: the bar is the hit window, its gold middle the
    // best grade's, as wide as they are graded.
    Object& target = scene.create("AimTarget", &anchor);
    target.transform().setLocalPosition({0, GameManager::kAimEndLift, 0});
    // A window is the distance allowed to either side of the centre, so the bar is twice as wide:
    // a window of 0.5 would give a bar of 1.
    auto width = [](double window) { return static_cast<float>(2 * window); };
    // The gold bar is a little deeper than the green one, so its front and back faces stand clear
    // of it.
    for (auto [name, window, colour, depth] :
         {std::tuple{"HitZone", GameManager::kHitWindow, rgb(0x38d9a9), 0.5f},
          std::tuple{"PerfectZone", GameManager::kPerfectWindow, rgb(0xffd43b), 0.56f}})
        part(target, name, kit().box, colour, {0, 0, 0}, {width(window), 0.08f, depth})
            .get<engine::MeshRenderer>()
            ->setEnabled(false);
    target.add<ThrowTarget>();
    engine::ParticleSystem& hit =
        effect(girl, "IceOnEffect", {0, kConeRim + 0.1f, 0.12f}, splash());
    girl.add<engine::BlobShadow>(0.8f);
    girl.add<FallAside>();

    // Added after the body is complete, since the first pose already looks up its parts.
    auto& animator = girl.add<engine::Animator>();
    animator.setController(girlController());

    message.iceCreamT = &anchor;
    message.girlAnim = &animator;
    message.rainBowEffects = &rainbow(girl);
    message.iceOnEffect = &hit;
    message.textPro = &ratingLabel(girl);
    message.cryEffects = &cry;
    message.sickEffect = &sick;
    // Hidden from the level's first drawn frame, which comes before its first-frame callbacks.
    for (Object* mood :
         {message.rainBowEffects.get(), &cry, &sick.object(), &message.textPro->object()})
        mood->setActive(false);
    return girl;
}
