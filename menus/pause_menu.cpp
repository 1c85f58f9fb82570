#include "menus/pause_menu.h"

#include "kit/player_camera.h"

namespace fp::menus {

void PauseMenu::Describe(Describer<PauseMenu>& d) {
  d.Field("pauseMenu", &PauseMenu::pauseMenu)
      .Field("isPaused", &PauseMenu::isPaused)
      .Field("LevelSound", &PauseMenu::LevelSound)
      .Op("PauseGame", &PauseMenu::PauseGame)
      .Op("ResumeGame", &PauseMenu::ResumeGame)
      .Op("MainMenu", &PauseMenu::MainMenu)
      .Op("replayLevel", &PauseMenu::replayLevel);

  d.Needs({"pauseMenu", "LevelSound"}, "pausing and resuming stop there");
}

void PauseMenu::OnWake() {
  Audio::SetListenerVolume(1.0f);
  Time::SetScale(1.0f);
  Ads::ShowInterstitial();
  Debug::Log("ShowAdMobAds");
}

void PauseMenu::OnFrame() {
  // Each key toggles on its own: both in one frame toggle twice and change nothing.
  if (Input::KeyPressed(Key::Escape)) TogglePause();
  if (Input::KeyPressed(Key::Tab)) TogglePause();
}

void PauseMenu::TogglePause() { isPaused ? ResumeGame() : PauseGame(); }

void PauseMenu::PauseGame() {
  isPaused = true;
  pauseMenu->SetActive(true);
  Time::SetScale(0.0f);
  LevelSound->SetActive(false);
}

void PauseMenu::ResumeGame() {
  isPaused = false;
  LevelSound->SetActive(true);
  pauseMenu->SetActive(false);
  // Behind the restart panel the level stays frozen: resuming there would let the
  // dead player walk on. Only the restart (or leaving the level) ends that freeze.
  const kit::Player* player = kit::PlayerIfAny();
  if (player && player->restartPending()) return;
  Time::SetScale(1.0f);
}

void PauseMenu::MainMenu() { Scenes::Load("level0"); }

void PauseMenu::replayLevel() { Scenes::Load(Scenes::ActiveIndex()); }

}  // namespace fp::menus
