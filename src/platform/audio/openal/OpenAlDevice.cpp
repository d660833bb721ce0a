// The sound card through OpenAL Soft: one AL source per voice, one AL buffer per clip (made on
// the clip's first play and kept with the clip until the device closes).
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cstdio>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif
#include <unordered_map>

#ifdef __EMSCRIPTEN__
// The page's OpenAL under its own names: looking them up by name would keep every AL call of
// the library in the page.
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
#endif

namespace engine {
namespace {

class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlDevice() override {
        for (auto& [id, source] : sources_)
            alDeleteSources(1, &source);
        // Sources go first because AL refuses to delete a buffer that is still attached to one.
        for (auto& [clip, buffer] : buffers_)
            alDeleteBuffers(1, &buffer.id);
        // The context is released from use before it is destroyed, and destroyed before its device
        // closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    VoiceId createVoice() override {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Ids count up from 1, which leaves 0 free to mean failure, and a destroyed voice's id is
        // not handed to the next one.
        sources_[++lastVoice_] = source;
        return lastVoice_;
    }
    void destroyVoice(VoiceId voice) override {
        auto it = sources_.find(voice);
        if (it == sources_.end()) return;
        alDeleteSources(1, &it->second);
        sources_.erase(it);
    }

    void play(VoiceId voice, const ClipPtr& clip, bool loop, float volume) override {
        ALuint source = find(voice);
        if (!source || !clip || clip->samples.empty()) return;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, ALint(buffer(clip)));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, volume);
        alSourcePlay(source);
        if (paused_) alSourcePause(source);
    }
    void stop(VoiceId voice) override {
        if (ALuint source = find(voice)) alSourceStop(source);
    }
    void setVolume(VoiceId voice, float volume) override {
        if (ALuint source = find(voice)) alSourcef(source, AL_GAIN, volume);
    }
    void setLoop(VoiceId voice, bool loop) override {
        if (ALuint source = find(voice)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    bool isPlaying(VoiceId voice) const override {
        auto it = sources_.find(voice);
        if (it == sources_.end()) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || (paused_ && state == AL_PAUSED);
    }
    // Source by source, so it holds on every OpenAL, with or without a device-pause extension.
    void setPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
#ifdef __EMSCRIPTEN__
        // The page's whole audio context sleeps too while the game is held.
        paused ? emscripten_alcDevicePauseSOFT(device_) : emscripten_alcDeviceResumeSOFT(device_);
#endif
        for (auto& [id, source] : sources_) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (paused && state == AL_PLAYING) alSourcePause(source);
            if (!paused && state == AL_PAUSED) alSourcePlay(source);
        }
    }

private:
    struct Buffer {
        ClipPtr clip; // keeps the samples' owner alive as long as AL may read them
        ALuint id;
    };
    ALuint find(VoiceId voice) const {
        auto it = sources_.find(voice);
        // AL never uses 0 as a source name, so callers can test the result directly.
        return it == sources_.end() ? 0 : it->second;
    }
    // Returns the clip's AL buffer, uploading it on first use. Later plays reuse that upload, so
    // changes made to the samples afterwards are not heard.
    ALuint buffer(const ClipPtr& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        // The size is in bytes: 1000 mono samples are passed as 2000.
        alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                     ALsizei(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
        // The map is keyed by address; holding the clip in the entry also stops a later clip from
        // appearing at the same address and getting this sound.
        buffers_[clip.get()] = {clip, id};
        return id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<VoiceId, ALuint> sources_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId lastVoice_ = 0;
    bool paused_ = false;
};

} // namespace

namespace {

// Where no sound card answers, the audio libraries print their probing failures on standard
// error, ahead of the game's own output: the probe runs with standard error muted.
ALCdevice* openQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    // Text already buffered is written out first, or it would end up in /dev/null.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    // Muting happens only if the original descriptor was saved, as it could not be restored
    // otherwise. The redirect covers the whole process, so other threads' error output is lost
    // during the probe too.
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0) dup2(saved, STDERR_FILENO);
    // Descriptor 2 keeps its own reference after dup2, so both helpers can be closed.
    for (int fd : {saved, null})
        if (fd >= 0) close(fd);
    return device;
#endif
}

} // namespace

std::unique_ptr<AudioDevice> openOpenAlDevice() {
    ALCdevice* device = openQuietly();
    if (!device) {
        Log::info("audio: no sound device, playing silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Until the OpenAlDevice below takes ownership, a failure has to undo each step here, context
    // before device.
    if (!context || !alcMakeContextCurrent(context)) {
        Log::info("audio: cannot start OpenAL, playing silently");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

} // namespace engine
