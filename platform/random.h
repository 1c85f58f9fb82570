#pragma once
// The one shared random generator of the game. Seedable so a run can be replayed.
#include <cstdint>

namespace fp::Random {

/// Restarts the shared sequence from `seed`.
void Seed(std::uint64_t seed);

/// Uniform float in [0, 1], both ends included.
float Value();

/// Uniform float in [a, b], both ends included.
float Range(float a, float b);

}  // namespace fp::Random
