/*
 * Scene events call the two operations by their registered names, and both play their clip through
 * one shared audio source.
 */
#include "menus/btn_fx.h"

namespace fp::menus {

void btnFX::Describe(Describer<btnFX>& d) {
  d.Field("myFx", &btnFX::myFx)
      .Field("hoverFx", &btnFX::hoverFx)
      .Field("clickFx", &btnFX::clickFx)
      .Op("HoverSound", &btnFX::HoverSound)
      .Op("ClickSound", &btnFX::ClickSound);

  // Tied to both operations, since each goes through `myFx`.
  d.Needs({"myFx"}, "the button sounds never play", {"HoverSound", "ClickSound"});
}

void btnFX::HoverSound() { myFx->PlayOneShot(hoverFx); }

void btnFX::ClickSound() { myFx->PlayOneShot(clickFx); }

}  // namespace fp::menus
