#pragma once
#include "platform/describe.h"

namespace fp::interaction {
/// Registers every component class of this folder.
void RegisterInteraction(Registry& registry);
}  // namespace fp::interaction
