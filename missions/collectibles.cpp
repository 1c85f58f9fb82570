#include "missions/collectibles.h"

namespace fp::missions {

void AmmoCollect::Describe(Describer<AmmoCollect>& d) {
  DescribeItem(d, "ammoSound", &AmmoCollect::ammoSound);
}

void BombDefuse::Describe(Describer<BombDefuse>& d) {
  DescribeItem(d, "bombSound", &BombDefuse::bombSound);
}

void BriefcaseCollect::Describe(Describer<BriefcaseCollect>& d) {
  DescribeItem(d, "briefcaseSound", &BriefcaseCollect::briefcaseSound);
}

void FoodCollect::Describe(Describer<FoodCollect>& d) {
  DescribeItem(d, "foodSound", &FoodCollect::foodSound);
}

void FuseCollect::Describe(Describer<FuseCollect>& d) {
  DescribeItem(d, "fuseSound", &FuseCollect::fuseSound);
}

void GasCollect::Describe(Describer<GasCollect>& d) {
  DescribeItem(d, "gasSound", &GasCollect::gasSound);
}

void MissionCollect::Describe(Describer<MissionCollect>& d) {
  DescribeItem(d, "ammoSound", &MissionCollect::ammoSound);
}

void ObjectiveCollect::Describe(Describer<ObjectiveCollect>& d) {
  DescribeItem(d, "objSound", &ObjectiveCollect::objSound);
}

void PageCollect::Describe(Describer<PageCollect>& d) {
  DescribeItem(d, "PageSound", &PageCollect::PageSound);
}

void TeddyCollect::Describe(Describer<TeddyCollect>& d) {
  DescribeItem(d, "teddySound", &TeddyCollect::teddySound);
}

void SaveCivilian::Describe(Describer<SaveCivilian>& d) {
  DescribeItem(d, "saveSound", &SaveCivilian::saveSound);
}

void SaveCivilian::OnStart() {
  Collectible::OnStart();
  animator = GetComponent<Animator>();
}

// A civilian without an animator stops the taking here: its volume is already off,
// so it can't be taken again, and no sound, delay or call list follows.
void SaveCivilian::PlayTakenAnimation() { animator->SetTrigger("IsHappy"); }

}  // namespace fp::missions
