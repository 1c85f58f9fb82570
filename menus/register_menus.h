#pragma once
#include "platform/describe.h"

namespace fp::menus {
/// Registers every component class of this folder.
void RegisterMenus(Registry& registry);
}  // namespace fp::menus
