/*
 * Each button operation is registered under a text name and hands straight over to the platform:
 * one quits, the other two open an address.
 */
#include "menus/app_actions.h"

namespace fp::menus {

std::string PrivacyPolicyAddress() { return BuildSettings::String("privacyPolicyAddress"); }

void ApplicationManager::Describe(Describer<ApplicationManager>& d) {
  d.Op("Quit", &ApplicationManager::Quit);
}
void ApplicationManager::Quit() { System::Quit(); }

void MoreGames::Describe(Describer<MoreGames>& d) { d.Op("OpenLink", &MoreGames::OpenLink); }
// The address is looked up at each press; nothing is cached here.
void MoreGames::OpenLink() { System::OpenAddress(BuildSettings::String("moreGamesAddress")); }

void PrivacyPolicy::Describe(Describer<PrivacyPolicy>& d) {
  d.Op("OpenLink", &PrivacyPolicy::OpenLink);
}
void PrivacyPolicy::OpenLink() { System::OpenAddress(PrivacyPolicyAddress()); }

}  // namespace fp::menus
