#include "content/LevelSky.h"

void LevelSky::onEnable() {
    scene().setService(&environment);
}

void LevelSky::onDisable() {
    // The next level's sky may have taken over already.
    if (scene().service<engine::Environment>() == &environment)
        scene().setService<engine::Environment>(nullptr);
}
