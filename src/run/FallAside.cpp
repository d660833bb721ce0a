#include "run/FallAside.h"

#include "ball/PlayerController.h"
#include "platform/physics/Body.h"
#include "run/FinaleFraming.h"

#include <algorithm>
#include <cmath>

float FallAside::Clearance(float radius) {
    constexpr float kGap = 0.1f; // world units between her side and the ball
    return FinaleFraming::kGirlHalfWidth + radius + kGap;
}

void FallAside::onFixedUpdate() {
    PlayerController* ball = PlayerController::Instance();
    if (!ball || !ball->icePlayer) return;
    engine::Object& ice = *ball->icePlayer;
    engine::Body* body = ice.get<engine::Body>();
    if (!body || !body->simulated()) return; // only once the miss has let it drop
    engine::Vec3 at = ice.transform().position();
    float dx = at.x - transform().position().x;
    float clear = Clearance(0.5f * std::abs(ice.transform().lossyScale().x));
    if (std::abs(dx) >= clear) return;
    float side = dx < 0 ? -1.0f : 1.0f;
    float step = speed * scene().time().fixedDelta;
    at.x = transform().position().x + side * std::min(clear, std::abs(dx) + step);
    ice.transform().setPosition(at);
}
