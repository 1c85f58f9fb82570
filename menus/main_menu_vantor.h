#pragma once
// The title menu of "level0": every way back to the title arrives here, so its wake
// puts the game back into its running state whatever the previous scene left.
#include "platform/platform.h"

namespace fp::menus {

class MainMenuVantor : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MainMenuVantor";
  static void Describe(Describer<MainMenuVantor>& d);

  void OnWake() override;

  /// Asks for an interstitial; the way on to the level select is bound in the scene.
  void PlayGame();
  void ShowAds();
  void QuitGame();
  void PauseGame();
  void ResumeGame();
};

}  // namespace fp::menus
