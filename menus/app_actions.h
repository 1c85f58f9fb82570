#pragma once
// Single-purpose button actions of the menus: quitting and the two outside links.
// Both addresses are build settings, so a release can point them elsewhere without
// touching the scenes.
#include <string>

#include "platform/platform.h"

namespace fp::menus {

/// The hosted terms and privacy-policy page: opened by PrivacyPolicy and linked
/// twice by the consent dialog.
std::string PrivacyPolicyAddress();

class ApplicationManager : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ApplicationManager";
  static void Describe(Describer<ApplicationManager>& d);
  void Quit();
};

/// Opens the developer's listing page of the phone's app store.
class MoreGames : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MoreGames";
  static void Describe(Describer<MoreGames>& d);
  void OpenLink();
};

class PrivacyPolicy : public Behaviour {
 public:
  static constexpr const char* kTypeName = "PrivacyPolicy";
  static void Describe(Describer<PrivacyPolicy>& d);
  void OpenLink();
};

}  // namespace fp::menus
