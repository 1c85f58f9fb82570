#include "missions/register_missions.h"

namespace fp::missions {

void RegisterMissions(Registry& /*registry*/) {}

}  // namespace fp::missions
