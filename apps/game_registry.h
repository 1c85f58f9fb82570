#pragma once
#include "platform/describe.h"

namespace fp::app {
/// Registers the runtime's components, the player kit and every game behaviour.
void RegisterGame(Registry& registry);
}  // namespace fp::app
