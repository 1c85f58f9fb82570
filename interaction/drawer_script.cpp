#include "interaction/drawer_script.h"

#include "interaction/prop_toggle.h"

namespace fp::interaction {

void DrawerScript::Describe(Describer<DrawerScript>& d) {
  d.Field("open", &DrawerScript::open)
      .Field("myFx", &DrawerScript::myFx)
      .Field("doorSound", &DrawerScript::doorSound)
      .Op("ChangeDrawerState", &DrawerScript::ChangeDrawerState);
}

void DrawerScript::OnStart() { newAnimator = GetComponent<Animator>(); }

void DrawerScript::OnFrame() { newAnimator->SetBool("isOpen", open); }

void DrawerScript::ChangeDrawerState() { FlipAndPlay(open, myFx, doorSound); }

}  // namespace fp::interaction
