#include "interaction/register_interaction.h"

namespace fp::interaction {

void RegisterInteraction(Registry& /*registry*/) {}

}  // namespace fp::interaction
