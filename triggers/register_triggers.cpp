#include "triggers/register_triggers.h"

namespace fp::triggers {

void RegisterTriggers(Registry& /*registry*/) {}

}  // namespace fp::triggers
