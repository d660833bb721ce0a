// The rolling-food sound: one at a time, never restarted or layered while it plays.
#pragma once

#include "core/SingletonManager.h"
#include "platform/audio/AudioSource.h"

class RollingFoodSoundManager : public SingletonManager<RollingFoodSoundManager> {
public:
    void PlayAudio();

protected:
    void onStart() override;

private:
    engine::Ref<engine::AudioSource> rollingFoodAudio;
};
