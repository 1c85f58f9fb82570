#pragma once
// Menus are used with a free pointer: a level's look locks the cursor, this releases it.
#include "platform/platform.h"

namespace fp::menus {

class mouseUnlock : public Behaviour {  // NOLINT: the authored class name
 public:
  static constexpr const char* kTypeName = "mouseUnlock";
  static void Describe(Describer<mouseUnlock>& d);
  void OnStart() override;
};

}  // namespace fp::menus
