#pragma once
// What the player asks of the level's fade controller: the kit knows it only through
// this interface, so the menus that implement it stay the game's own.
#include "platform/platform.h"

namespace fp::kit {

class FadeController {
 public:
  virtual ~FadeController() = default;
  /// Gives the controller the fade object and its full-screen image.
  virtual void BindFadeObject(SceneObject fadeObject, Ref<Image> fadeImage) = 0;
  /// Fades the image from `color` (in) or toward opaque (out) over `fadeLength` s.
  virtual void FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) = 0;
  /// Ends every running fade sequence.
  virtual void StopFades() = 0;
  /// Whether the controller holds the level frozen behind its restart panel, waiting
  /// for the restart (after the player's death or the kit's restart action).
  virtual bool RestartPending() const = 0;
};

}  // namespace fp::kit
