/*
 * Applies the described flag to the component's own object when it starts.
 */
#include "triggers/set_active_on_awake.h"

namespace fp::triggers {

void setActiveOnAwake::Describe(Describer<setActiveOnAwake>& d) {
  d.Field("active", &setActiveOnAwake::active);
}

void setActiveOnAwake::OnStart() { object().SetActive(active); }

}  // namespace fp::triggers
