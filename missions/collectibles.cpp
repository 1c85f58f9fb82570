/*
 * Registers each collectible's fields, its delayed-destruction sequence and the components it
 * needs, and gives the rescued civilian its own start and animation. Each Describe hands its sound
 * field to the shared DescribeItem, which registers the call list before it and the collider and
 * sequence after it. The Collider need follows from the trigger hook, which switches that collider
 * off before the sound and the call list are reached.
 */
#include "missions/collectibles.h"

namespace fp::missions {

void AmmoCollect::Describe(Describer<AmmoCollect>& d) {
  DescribeItem(d, "ammoSound", &AmmoCollect::ammoSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void BombDefuse::Describe(Describer<BombDefuse>& d) {
  DescribeItem(d, "bombSound", &BombDefuse::bombSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void BriefcaseCollect::Describe(Describer<BriefcaseCollect>& d) {
  DescribeItem(d, "briefcaseSound", &BriefcaseCollect::briefcaseSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void FoodCollect::Describe(Describer<FoodCollect>& d) {
  DescribeItem(d, "foodSound", &FoodCollect::foodSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void FuseCollect::Describe(Describer<FuseCollect>& d) {
  DescribeItem(d, "fuseSound", &FuseCollect::fuseSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void GasCollect::Describe(Describer<GasCollect>& d) {
  DescribeItem(d, "gasSound", &GasCollect::gasSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void MissionCollect::Describe(Describer<MissionCollect>& d) {
  DescribeItem(d, "ammoSound", &MissionCollect::ammoSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void ObjectiveCollect::Describe(Describer<ObjectiveCollect>& d) {
  DescribeItem(d, "objSound", &ObjectiveCollect::objSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void PageCollect::Describe(Describer<PageCollect>& d) {
  DescribeItem(d, "PageSound", &PageCollect::PageSound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

void TeddyCollect::Describe(Describer<TeddyCollect>& d) {
  DescribeItem(d, "teddySound", &TeddyCollect::teddySound);

  d.NeedsComponent("Collider", "the item can never be taken");
}

// The class declares an animator field, so the requires test in DescribeItem also registers
// "animator", between the sound and m_Collider.
void SaveCivilian::Describe(Describer<SaveCivilian>& d) {
  DescribeItem(d, "saveSound", &SaveCivilian::saveSound);

  d.NeedsComponent("Collider", "the item can never be taken")
      .NeedsComponent(
          "Animator",
          "the rescue stops after the collider goes off: the civilian is never counted and stays");
}

// The base lookup of m_Collider runs for a civilian only because it is called here; OnTriggerStay
// uses that reference before it does anything else to the item.
void SaveCivilian::OnStart() {
  Collectible::OnStart();
  animator = GetComponent<Animator>();
}

// A civilian without an animator stops the taking here: its volume is already off,
// so it can't be taken again, and no sound, delay or call list follows.
void SaveCivilian::PlayTakenAnimation() { animator->SetTrigger("IsHappy"); }

}  // namespace fp::missions
