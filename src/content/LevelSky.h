// The sky of the level in play: while its level copy is active it is the scene's Environment,
// which the front end draws the world under.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/render/RenderView.h"

class LevelSky : public BaseBehaviour {
public:
    engine::Environment environment;

protected:
    void onEnable() override;
    void onDisable() override;
};
