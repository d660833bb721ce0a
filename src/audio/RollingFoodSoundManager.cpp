/*
 * Looks up its object's audio source at start; without one, play requests do nothing.
 */
#include "audio/RollingFoodSoundManager.h"

void RollingFoodSoundManager::onStart() { rollingFoodAudio = object().get<engine::AudioSource>(); }

void RollingFoodSoundManager::PlayAudio() {
    if (rollingFoodAudio && !rollingFoodAudio->isPlaying()) rollingFoodAudio->play();
}
