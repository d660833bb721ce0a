#include "run/ThrowFraming.h"

#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/State.h"
#include "platform/core/Scene.h"
#include "run/GameManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

// The HUD's pills and gear at the top, "Release to throw!" at the bottom.
constexpr ThrowFraming::Bands kHud{0.14f, 0.21f};
constexpr float kSide = 0.7f; // sideways per unit down the throw: the arc shows its curve
constexpr float kLowestPitch = glm::radians(30.0f), kSteepestPitch = glm::radians(62.0f);
constexpr float kFaceHeight = 2.1f;  // above her feet
constexpr float kOverTheBall = 1.6f; // ball radii above its centre the sight line clears
constexpr float kPad = 1.08f, kPadUnits = 0.15f;
constexpr float kLead = 0.5f; // tracked point ahead of the eye, world units

void blend(Vec3& value, Vec3 target, float k) {
    value += (target - value) * k;
}

} // namespace

ThrowFraming::View ThrowFraming::Fit(const std::vector<Sphere>& seen, Vec3 forward,
                                     float fieldOfView, float aspect, Bands bands) {
    Vec3 f = glm::normalize(forward);
    Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), f));
    Vec3 up = glm::cross(f, right);
    Vec3 lo(1e9f), hi(-1e9f); // in (right, up, forward) coordinates
    for (const Sphere& s : seen) {
        Vec3 p(glm::dot(s.centre, right), glm::dot(s.centre, up), glm::dot(s.centre, f));
        float r = s.radius * kPad + kPadUnits;
        lo = glm::min(lo, p - Vec3(r, r, 0));
        hi = glm::max(hi, p + Vec3(r, r, 0));
    }
    Vec3 mid = (lo + hi) / 2.0f;
    Vec3 centre = right * mid.x + up * mid.y + f * mid.z;

    float tanV = std::tan(glm::radians(fieldOfView) / 2);
    float tanH = tanV * aspect;
    float tanBand = tanV * (1 - bands.top - bands.bottom);
    float distance = 0;
    for (const Sphere& s : seen) {
        Vec3 d = s.centre - centre;
        float a = std::abs(glm::dot(d, right)), b = std::abs(glm::dot(d, up)), w = glm::dot(d, f);
        float r = s.radius * kPad + kPadUnits;
        // The sphere stays on the inner side of each plane of the view.
        distance = std::max(distance, (a + r * std::sqrt(1 + tanH * tanH)) / tanH - w);
        distance = std::max(distance, (b + r * std::sqrt(1 + tanBand * tanBand)) / tanBand - w);
    }
    // The bands are uneven: the middle of what is seen sits in the middle of the band between.
    Vec3 look = centre + up * ((bands.top - bands.bottom) * tanV * distance);
    return {look - f * distance, look};
}

std::vector<ThrowFraming::Sphere> ThrowFraming::Seen(Vec3 ball, Vec3 lift, float ballRadius,
                                                     Vec3 girl, Vec3 cone) {
    std::vector<Sphere> seen{{ball + lift, ballRadius},
                             {girl + Vec3(0, 0.5f, 0), 0.6f},
                             {girl + Vec3(0, 1.4f, 0), 0.65f},
                             {girl + Vec3(0, kFaceHeight, 0), 0.5f},
                             {cone - Vec3(0, 0.4f, 0), 0.5f}};
    for (float side : {-1.0f, 1.0f}) {
        float endX = GameManager::MissLanding(side * GameManager::kSwingLimit, ballRadius);
        for (Vec3 point : GameManager::ArcPath(ball, cone, endX, false))
            seen.push_back({point + lift, ballRadius});
    }
    return seen;
}

Vec3 ThrowFraming::AimDirection(Vec3 ball, float ballRadius, Vec3 girl) {
    // Her face seen over the top of the ball: the line back from her face clears it.
    float along = std::max(std::abs(girl.z - ball.z), 1.0f);
    float over = (ball.y + ballRadius * kOverTheBall - (girl.y + kFaceHeight)) / along;
    float pitch = std::clamp(std::atan(over), kLowestPitch, kSteepestPitch);
    Vec3 level = glm::normalize(Vec3(kSide, 0, 1));
    return level * std::cos(pitch) - Vec3(0, std::sin(pitch), 0);
}

Vec3 ThrowFraming::FlightDirection() {
    return glm::normalize(Vec3(1, -0.3f, 0.45f));
}

void ThrowFraming::begin() {
    const engine::Transform& eye = runCamera->transform();
    Vec3 ball = PlayerController::Instance()->icePlayer->transform().position();
    shown = {eye.position(), eye.position() + eye.forward() * glm::distance(eye.position(), ball)};
    direction = eye.forward();
    seen = PlayerController::Instance()->transform().position();
    // The fit is made every frame; a lag behind it would let the ball slip out of the view.
    engine::FramingBody& body = runCamera->body;
    runDamping = {body.xDamping, body.yDamping, body.zDamping};
    body.xDamping = body.yDamping = body.zDamping = 0;
    framing = true;
}

void ThrowFraming::end() {
    framing = false;
    if (!runCamera) return;
    engine::FramingBody& body = runCamera->body;
    body.xDamping = runDamping.x, body.yDamping = runDamping.y, body.zDamping = runDamping.z;
}

void ThrowFraming::onLateUpdate() {
    GameState state = State::gameState;
    bool throwing = state == GameState::Throw || state == GameState::Throwing;
    PlayerController* ball = PlayerController::Instance();
    LevelMessage* level = LevelMessage::Instance();
    if (!throwing || !runCamera || !mainCamera || !ball || !ball->icePlayer || !level ||
        !level->girlAnim || !level->iceCreamT || !runCamera->follow || !runCamera->lookAt) {
        if (framing) end();
        return;
    }
    if (!framing) begin();
    Vec3 centre = ball->icePlayer->transform().position();
    Vec3 girl = level->girlAnim->transform().position();
    Vec3 cone = level->iceCreamT->transform().position();
    float radius = ball->ShellRadius();
    if (state == GameState::Throw) seen = ball->transform().position();
    // In flight the set stays what it was at the release: the ball flies inside it.
    Vec3 lift = centre - ball->transform().position();
    std::vector<Sphere> set = Seen(seen, lift, radius, girl, cone);

    float k = std::clamp(scene().time().delta * blendRate, 0.0f, 1.0f);
    Vec3 wanted =
        state == GameState::Throw ? AimDirection(seen + lift, radius, girl) : FlightDirection();
    direction = glm::normalize(direction + (wanted - direction) * k);
    View fit = Fit(set, direction, runCamera->lens.fieldOfView, mainCamera->aspect(), kHud);
    blend(shown.eye, fit.eye, k);
    blend(shown.look, fit.look, k);
    // The throw runs down the world's z axis whichever way the track ended: the view is set in
    // world directions, then handed to the camera in its targets' frames.
    Vec3 along = glm::normalize(shown.look - shown.eye);
    const engine::Transform& followed = runCamera->follow->transform();
    const engine::Transform& aimed = runCamera->lookAt->transform();
    runCamera->body.trackedObjectOffset =
        glm::inverse(followed.rotation()) * (shown.eye + along * kLead - followed.position());
    runCamera->body.cameraDistance = kLead;
    runCamera->aim.trackedObjectOffset =
        glm::inverse(aimed.rotation()) * (shown.look - aimed.position());
}
