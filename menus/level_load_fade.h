#pragma once
// The fade and restart controller: the player fades the level in through it at its
// start and out when it dies. The first fade-out (or the panel's button) shows the
// restart panel and freezes the game; the next one reloads the level.
#include "kit/fade_controller.h"
#include "platform/platform.h"

namespace fp::menus {

class LevelLoadFade : public Behaviour, public kit::FadeController {
 public:
  static constexpr const char* kTypeName = "LevelLoadFade";
  static void Describe(Describer<LevelLoadFade>& d);

  ObjectRef restartMenu;  ///< the restart panel
  /// True once the restart panel is shown; a reload makes a fresh controller.
  bool isPaused = false;
  ObjectRef levelMusic;
  ObjectRef LevelLoadFadeobj;  ///< carries the full-screen fade image
  Ref<Image> fadeImage;

  // kit::FadeController: the player is the only caller.
  void BindFadeObject(SceneObject fadeObject, Ref<Image> image) override;
  /// Shows the fade image in `color` and fades it in (to clear) or out (to opaque)
  /// over `fadeLength` seconds of game time. It loads no scene itself.
  void FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) override;
  void StopFades() override;
  bool RestartPending() const override { return isPaused; }

  /// First call: shows the restart panel and freezes the game; later calls reload.
  void SendRestart();
  void RetGame();

 private:
  // Reached only by name from the scene data (animation events).
  void muteMusic();
  void unMuteMusic();

  Sequence DoFadeIn(float fadeLength);
  Sequence DoFadeOut(float fadeLength);
};

}  // namespace fp::menus
