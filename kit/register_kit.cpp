#include "kit/register_kit.h"

namespace fp::kit {

void RegisterKit(Registry& /*registry*/) {}

}  // namespace fp::kit
