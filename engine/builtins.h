#pragma once
#include "platform/describe.h"

namespace fp::engine {
/// Registers the runtime's own components (labels, sources, colliders, animators...).
void RegisterBuiltins(Registry& registry);
}  // namespace fp::engine
