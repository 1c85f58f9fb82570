#pragma once
#include "platform/describe.h"

namespace fp::missions {
/// Registers every component class of this folder.
void RegisterMissions(Registry& registry);
}  // namespace fp::missions
