#pragma once
#include "platform/describe.h"

namespace fp::kit {
/// Registers every component class of this folder.
void RegisterKit(Registry& registry);
}  // namespace fp::kit
