#pragma once
// The stand-ins for the app services the game talks to: advertisements, the privacy
// consent dialog, quitting, opening addresses and the question before a reset. A
// front end reads and answers them; headless runs keep them as the trace tells.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fp::engine {

/// The stand-ins for the app services the game talks to.
struct ServicesState {
  int adsInitialised = 0;
  int interstitialsRequested = 0;
  bool interstitialReady = false;  ///< headless: no ad is ever ready unless a test says so
  std::optional<bool> consent;
  bool dialogOpen = false;
  std::function<void()> dialogClosed;
  std::string dialogTerms, dialogPrivacy;
  bool quitRequested = false;
  std::vector<std::string> openedAddresses;
  /// The program that opens addresses; empty means only trace (headless default).
  std::string opener;
  /// A window asks the player before every stored setting is deleted (one key on a
  /// keyboard must not wipe progress); headless runs delete at once, as designed.
  bool askBeforeDeletingAll = false;
  bool deleteAllAsked = false;  ///< the question is up, waiting for an answer
};

}  // namespace fp::engine
