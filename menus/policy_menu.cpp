#include "menus/policy_menu.h"

#include "menus/app_actions.h"

namespace fp::menus {

namespace {
constexpr int kConsentGiven = 1;  // any other stored value counts as not given

void RecordConsent(const std::string& key) {
  Ads::SetConsent(true);
  Debug::Log("Privacy Accepted");
  Settings::SetInt(key, kConsentGiven);
}
}  // namespace

// The key is fixed by the game, not authored with the scene.
void PolicyMenu::Describe(Describer<PolicyMenu>& d) {
  d.PrivateField("policyKey", &PolicyMenu::policyKey)
      .Message("onMenuClosed", &PolicyMenu::onMenuClosed);
}

void PolicyMenu::OnStart() {
  if (Settings::GetInt(policyKey, 0) == kConsentGiven) {
    // The advertisement service forgets between runs: it hears the stored consent on
    // every start, not only in the run in which the dialog was closed.
    Ads::SetConsent(true);
    return;
  }
  const std::string address = PrivacyPolicyAddress();
  // The dialog belongs to the platform and may be closed after the title scene has
  // gone (the player went on behind it): the closing then still counts as consent,
  // and the callback must not reach into a prompt that no longer exists.
  Ref<PolicyMenu> self(this);
  ConsentDialog().SetTermsLink(address).SetPrivacyLink(address).Show(
      [self, key = policyKey] { self ? self->onMenuClosed() : RecordConsent(key); });
}

void PolicyMenu::onMenuClosed() { RecordConsent(policyKey); }

}  // namespace fp::menus
