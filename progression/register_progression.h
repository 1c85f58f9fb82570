#pragma once
#include "platform/describe.h"

namespace fp::progression {
/// Registers every component class of this folder.
void RegisterProgression(Registry& registry);
}  // namespace fp::progression
