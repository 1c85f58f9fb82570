/*
 * Keeps one flag that the toggle flips and that every frame copies to the animator, so the
 * animation also follows a change made to the flag directly.
 */
#include "interaction/drawer_script.h"

#include "interaction/prop_toggle.h"

namespace fp::interaction {

void DrawerScript::Describe(Describer<DrawerScript>& d) {
  d.Field("open", &DrawerScript::open)
      .Field("myFx", &DrawerScript::myFx)
      .Field("doorSound", &DrawerScript::doorSound)
      .Op("ChangeDrawerState", &DrawerScript::ChangeDrawerState);

  d.Needs({"myFx"}, "using the drawer stops at its sound", {"ChangeDrawerState"})
      .NeedsComponent("Animator", "the drawer's animation never follows its state");
}

void DrawerScript::OnStart() { newAnimator = GetComponent<Animator>(); }

void DrawerScript::OnFrame() { newAnimator->SetBool("isOpen", open); }

// The flag flips before the sound, so a missing source still leaves the drawer toggled.
void DrawerScript::ChangeDrawerState() { FlipAndPlay(open, myFx, doorSound); }

}  // namespace fp::interaction
