#pragma once
// Keyframed tracks of animation clips: sampling a track at a time of its clip, and
// writing the sampled values onto the objects the tracks name.
#include <array>
#include <string>

#include "engine/world.h"
#include "platform/animation.h"

namespace fp::engine {

/// The value of `track` at `time` seconds of its clip: straight-line between the keys
/// either side, held at the first key before it and at the last key after it.
std::array<float, 4> SampleTrack(const AnimationTrack& track, float time);

/// Writes every track of `clip`, sampled at `time`, onto `root` or the descendant its
/// path names. Poses are noted as changes, so physics follows them. Returns a line
/// naming the first track that could not be applied (empty when all were).
std::string ApplyTracks(World& world, ObjectData& root, const AnimationClip& clip, float time);

}  // namespace fp::engine
