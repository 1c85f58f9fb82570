#pragma once
// The consent prompt: shows the terms and privacy dialog at every start until the
// player has closed it once, then records the consent for good.
#include <string>

#include "platform/platform.h"

namespace fp::menus {

class PolicyMenu : public Behaviour {
 public:
  static constexpr const char* kTypeName = "PolicyMenu";
  static void Describe(Describer<PolicyMenu>& d);

  void OnStart() override;

 private:
  /// The dialog's closed callback.
  void onMenuClosed();

  std::string policyKey = "policy";  ///< stored 1 once consent is given
};

}  // namespace fp::menus
