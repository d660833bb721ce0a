#include "platform/audio/Audio.h"

#include "platform/audio/Synth.h"

namespace engine {

Audio::Audio(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : makeNullAudioDevice()) {
    // Made once per process: clips are read-only, and every test builds its own world.
    static const std::vector<ClipPtr> standard = synth::standardClips();
    for (const ClipPtr& clip : standard)
        addClip(clip);
}

ClipPtr Audio::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void Audio::addClip(ClipPtr clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

} // namespace engine
