#pragma once
#include "platform/describe.h"

namespace fp::triggers {
/// Registers every component class of this folder.
void RegisterTriggers(Registry& registry);
}  // namespace fp::triggers
