#pragma once
// The in-level pause menu. Its wake puts a freshly loaded level into its running
// state (a frozen screen may have left the time scale at 0); Escape and Tab toggle
// the pause panel; the panel's buttons resume, go to the title or replay the level.
#include "platform/platform.h"

namespace fp::menus {

class PauseMenu : public Behaviour {
 public:
  static constexpr const char* kTypeName = "PauseMenu";
  static void Describe(Describer<PauseMenu>& d);

  ObjectRef pauseMenu;    ///< the pause panel
  bool isPaused = false;  ///< true while the panel is shown
  ObjectRef LevelSound;   ///< silenced by deactivation while paused

  void OnWake() override;
  void OnFrame() override;

  void PauseGame();
  void ResumeGame();
  /// Goes to the title; its wake resets the time scale and listener volume.
  void MainMenu();
  /// Reloads this level; the fresh pause menu's wake resets the time scale.
  void replayLevel();

 private:
  void TogglePause();
};

}  // namespace fp::menus
