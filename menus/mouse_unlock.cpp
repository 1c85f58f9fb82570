/*
 * Frees the cursor and makes it visible when the component starts.
 */
#include "menus/mouse_unlock.h"

namespace fp::menus {

void mouseUnlock::Describe(Describer<mouseUnlock>& /*d*/) {}

void mouseUnlock::OnStart() {
  Input::SetCursorLocked(false);
  Input::SetCursorVisible(true);
}

}  // namespace fp::menus
