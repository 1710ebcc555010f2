#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng::sdl {

// The game's sound effects, synthesised at a sample rate: mono float samples in -1..1.
// "basic_shot", "shotgun", "boom", "star", "bigbang", "barrier" are the six sources' clips; "click",
// "hammer" and "warp" serve the interface, the rock screen and the warp.
std::map<std::string, std::vector<float>> SynthesizeClips(int sampleRate);

}  // namespace eng::sdl
