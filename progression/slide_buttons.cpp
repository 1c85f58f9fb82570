/*
 * Describes the slide, page and back buttons to the platform and carries out their clicks.
 * Describe ties the names used in scene data to members: fields to be filled in, and operations
 * that a click can call. The operations either switch objects on and off or hand a scene name to
 * Scenes::Load, and the three classes share no state.
 */
#include "progression/slide_buttons.h"

namespace fp::progression {

void SlideButton::Describe(Describer<SlideButton>& d) {
  d.Field("nextLevel", &SlideButton::nextLevel)
      .Field("slideImage", &SlideButton::slideImage)
      .Field("loadingImage", &SlideButton::loadingImage)
      .Op("ButtonNextLevel", &SlideButton::ButtonNextLevel)
      .Op("ButtonMenu", &SlideButton::ButtonMenu);

  // Only ButtonNextLevel is listed, because ButtonMenu touches neither picture.
  d.Needs({"slideImage", "loadingImage"}, "the slide is not swapped for the loading picture",
          {"ButtonNextLevel"})
      .SceneName("nextLevel", "ButtonNextLevel");
}
void SlideButton::OnWake() { Debug::Log("ShowAds"); }
void SlideButton::ButtonNextLevel() {
  // The scene changes only after this frame: swap the pictures meanwhile.
  Scenes::Load(nextLevel);
  slideImage->SetActive(false);
  loadingImage->SetActive(true);
}
void SlideButton::ButtonMenu() { Scenes::Load("MenuLevel"); }

void NextSlideButton::Describe(Describer<NextSlideButton>& d) {
  d.Field("slideImage", &NextSlideButton::slideImage)
      .Field("slide2Image", &NextSlideButton::slide2Image)
      .Field("nextSlideLevel", &NextSlideButton::nextSlideLevel)
      .Field("oldSlideLevel", &NextSlideButton::oldSlideLevel)
      .Op("ButtonNextSlide", &NextSlideButton::ButtonNextSlide);

  // ButtonNextSlide uses the four references one after another, so the order of its lines decides
  // how much of the page has changed when one is unset.
  d.Needs({"slideImage", "slide2Image", "nextSlideLevel", "oldSlideLevel"},
          "the page switch stops there", {"ButtonNextSlide"});
}
void NextSlideButton::ButtonNextSlide() {
  slideImage->SetActive(false);
  slide2Image->SetActive(true);
  nextSlideLevel->SetActive(true);
  oldSlideLevel->SetActive(false);
}

void BackButton::Describe(Describer<BackButton>& d) {
  d.Field("nextLevel", &BackButton::nextLevel).Op("BackButtonMenu", &BackButton::BackButtonMenu);

  d.SceneName("nextLevel", "BackButtonMenu");
}
void BackButton::BackButtonMenu() { Scenes::Load(nextLevel); }

}  // namespace fp::progression
