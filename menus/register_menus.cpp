#include "menus/register_menus.h"

namespace fp::menus {

void RegisterMenus(Registry& /*registry*/) {}

}  // namespace fp::menus
