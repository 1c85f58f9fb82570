#include "progression/register_progression.h"

namespace fp::progression {

void RegisterProgression(Registry& /*registry*/) {}

}  // namespace fp::progression
