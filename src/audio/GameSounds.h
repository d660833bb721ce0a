// The game's sound set, synthesised at start-up: one clip for every event the player hears.
// Soft sines and triangles on a major pentatonic, short attacks, no clicks at either end.
#pragma once

#include "platform/audio/AudioClip.h"

#include <vector>

namespace GameSounds {

inline constexpr const char* Rolling = "whoosh"; // rolling food, loops seamlessly
inline constexpr const char* Pickup = "pickup";  // a food sticks to the ball
inline constexpr const char* GateUp = "gateUp";  // a raising gate is passed
inline constexpr const char* GateDown = "gateDown";
inline constexpr const char* Hit = "hit"; // an obstacle or a thorn
inline constexpr const char* Throw = "throw";
inline constexpr const char* Cheer = "cheer"; // the throw lands on the cone
inline constexpr const char* Miss = "miss";
inline constexpr const char* Coin = "coin"; // a reward coin reaches the counter
inline constexpr const char* Click = "click";
inline constexpr const char* Upgrade = "upgrade";
inline constexpr const char* Dip = "dip";     // the ball dips into a cream pool
inline constexpr const char* Music = "music"; // the tune under everything, loops seamlessly

// Every clip's name, in the order Clips makes them: the scene's sources are built with their
// names, their clips given once made.
inline constexpr const char* All[] = {Rolling, Pickup, GateUp, GateDown, Hit, Throw, Cheer,
                                      Miss,    Coin,   Click,  Upgrade,  Dip, Music};

std::vector<engine::ClipPtr> Clips(int sampleRate = 22050);

} // namespace GameSounds
