// A sound: mono 16-bit PCM samples at a sample rate. Clips are shared, read-only data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    std::vector<int16_t> samples; // mono
    int sampleRate = 22050;       // samples per second

    float durationSeconds() const {
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0;
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
