#include "run/FallAside.h"

#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "platform/physics/Body.h"
#include "platform/render/MeshRenderer.h"
#include "run/FinaleFraming.h"

#include <algorithm>
#include <cmath>

float FallAside::Clearance(float radius) {
    constexpr float kGap = 0.1f; // world units between her side and the ball
    return FinaleFraming::kGirlHalfWidth + radius + kGap;
}

namespace {

// Her body and the cone she holds up, as a column about her feet.
constexpr float kColumnRadius = 0.8f, kColumnTop = 3.9f; // world units

// Half the width of a fallen item, from its drawn mesh.
float reach(const engine::Object& item) {
    const auto* drawn = item.get<engine::MeshRenderer>();
    if (!drawn || !drawn->mesh()) return 0.5f * std::abs(item.transform().lossyScale().x);
    engine::Vec3 scale = glm::abs(item.transform().lossyScale());
    return drawn->mesh()->boundsRadius() * std::max({scale.x, scale.y, scale.z});
}

} // namespace

void FallAside::onFixedUpdate() {
    float step = speed * scene().time().fixedDelta;
    if (LevelMessage* level = LevelMessage::Instance(); level && level->foodFallPos)
        for (engine::Object* item : level->foodFallPos->children())
            pushFood(*item, step);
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
    at.x = transform().position().x + side * std::min(clear, std::abs(dx) + step);
    ice.transform().setPosition(at);
}

// Food falling onto her slides off her outward, so none comes to rest inside her.
void FallAside::pushFood(engine::Object& item, float step) {
    engine::Body* body = item.get<engine::Body>();
    if (!body || !body->simulated()) return;
    engine::Vec3 at = item.transform().position();
    engine::Vec3 feet = transform().position();
    float r = reach(item);
    if (at.y - r > feet.y + kColumnTop) return;
    glm::vec2 out(at.x - feet.x, at.z - feet.z);
    float clear = kColumnRadius + r, now = glm::length(out);
    if (now >= clear) return;
    // One that came straight down her middle goes off to her side.
    glm::vec2 away = now > 1e-4f ? out / now : glm::vec2(1, 0);
    glm::vec2 moved = away * std::min(clear, now + step);
    item.transform().setPosition({feet.x + moved.x, at.y, feet.z + moved.y});
}
