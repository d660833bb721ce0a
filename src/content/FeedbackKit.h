// The feedback object of the persistent scene: a source per game sound (under the sound
// manager, so the sound switch mutes them), the gate and hit bursts, the gate number pops.
#pragma once

#include "audio/Feedback.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

#include <vector>

// Made once per process, on first use: clips are read-only.
const std::vector<engine::ClipPtr>& gameClips();

// Sources go under `soundParent`, named after their clips but silent until given them
// (giveFeedbackClips); the run camera shakes on hits.
Feedback& buildFeedback(engine::Object& root, engine::Object& soundParent,
                        engine::VirtualCamera& runCamera);
void giveFeedbackClips(Feedback& feedback);
// A source that should already be playing starts once it has its clip.
void giveClip(engine::AudioSource& source, engine::ClipPtr clip);
