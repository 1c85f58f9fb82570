/*
 * The title menu's buttons end in advertisement, quit, pause and resume calls. No state is kept
 * here: pausing and resuming write the global listener volume and time scale directly, as the wake
 * does.
 */
#include "menus/main_menu_vantor.h"

namespace fp::menus {

void MainMenuVantor::Describe(Describer<MainMenuVantor>& d) {
  d.Op("PlayGame", &MainMenuVantor::PlayGame)
      .Op("ShowAds", &MainMenuVantor::ShowAds)
      .Op("QuitGame", &MainMenuVantor::QuitGame)
      .Op("PauseGame", &MainMenuVantor::PauseGame)
      .Op("ResumeGame", &MainMenuVantor::ResumeGame);
}

void MainMenuVantor::OnWake() {
  // Initialised again on every return to the title; the service accepts that.
  Ads::Initialise();
  Audio::SetListenerVolume(1.0f);
  Time::SetScale(1.0f);
}

void MainMenuVantor::PlayGame() { ShowAds(); }

void MainMenuVantor::ShowAds() { Ads::ShowInterstitial(); }

void MainMenuVantor::QuitGame() { System::Quit(); }

// Sets fixed values rather than toggling, so pausing twice still takes one resume.
void MainMenuVantor::PauseGame() {
  Audio::SetListenerVolume(0.0f);
  Time::SetScale(0.0f);
}

void MainMenuVantor::ResumeGame() {
  Audio::SetListenerVolume(1.0f);
  Time::SetScale(1.0f);
}

}  // namespace fp::menus
