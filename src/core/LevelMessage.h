// The anchors of the level in play: where shed food goes, the girl's cone and animator, the
// rating label and the reaction effects. One per level template.
#pragma once

#include "core/SingletonManager.h"
#include "platform/animation/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"

class LevelMessage : public SingletonManager<LevelMessage> {
public:
    engine::Ref<engine::Object> foodFallPos;
    engine::Ref<engine::Object> iceCreamT;
    engine::Ref<engine::Animator> girlAnim;
    engine::Ref<engine::Object> rainBowEffects;
    engine::Ref<engine::ParticleSystem> iceOnEffect;
    engine::Ref<engine::TextLabel> textPro;
    engine::Ref<engine::Object> cryEffects;
    engine::Ref<engine::ParticleSystem> sickEffect;

protected:
    void onStart() override;
    void onDisable() override { Ondestroy(); }
};
