#include "menus/level_load_fade.h"

namespace fp::menus {

namespace {
/// The layer the fade image is drawn on (the project's layer setup gives it meaning).
constexpr int kFadeLayer = 14;
/// The level start stays black this long (game seconds since the scene loaded).
constexpr float kBlackAtLevelStart = 0.8f;
/// How long a finished fade-out holds the opaque image, game seconds.
constexpr float kHoldAfterFadeOut = 1.0f;
/// Frame times are float seconds, and their sums drift by a few millionths: 48 frames
/// of 1/60 s add up to a hair over 0.8 s, 90 of them to a hair under 1.5 s. Times this
/// close to a boundary are taken as on it, so the fade keeps its frames whatever the
/// rounding (a tenth of a millisecond, far below any frame).
constexpr double kRounding = 1e-4;
}  // namespace

void LevelLoadFade::Describe(Describer<LevelLoadFade>& d) {
  d.Field("restartMenu", &LevelLoadFade::restartMenu)
      .Field("isPaused", &LevelLoadFade::isPaused)
      .Field("levelMusic", &LevelLoadFade::levelMusic)
      .Field("LevelLoadFadeobj", &LevelLoadFade::LevelLoadFadeobj)
      .Field("fadeImage", &LevelLoadFade::fadeImage)
      .Op("SendRestart", &LevelLoadFade::SendRestart)
      .Op("RetGame", &LevelLoadFade::RetGame)
      .Message("muteMusic", &LevelLoadFade::muteMusic)
      .Message("unMuteMusic", &LevelLoadFade::unMuteMusic)
      .Sequence("DoFadeIn", &LevelLoadFade::DoFadeIn)
      .Sequence("DoFadeOut", &LevelLoadFade::DoFadeOut);

  d.Needs({"restartMenu"}, "the player's death never shows the restart panel nor freezes the game")
      .Needs({"levelMusic"}, "the music is never switched", {"muteMusic", "unMuteMusic"});
}

void LevelLoadFade::BindFadeObject(SceneObject fadeObject, Ref<Image> image) {
  LevelLoadFadeobj = fadeObject;
  fadeImage = image;
}

void LevelLoadFade::FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) {
  LevelLoadFadeobj->SetLayer(kFadeLayer);
  fadeImage->SetColor(color);
  LevelLoadFadeobj->SetActive(true);
  StartSequence(fadeIn ? "DoFadeIn" : "DoFadeOut", Arg::Float(fadeLength));
}

void LevelLoadFade::StopFades() { StopAllSequences(); }

void LevelLoadFade::SendRestart() {
  if (isPaused) {
    RetGame();
    return;
  }
  isPaused = true;
  restartMenu->SetActive(true);
  Time::SetScale(0.0f);
}

void LevelLoadFade::RetGame() { Scenes::Load(Scenes::ActiveIndex()); }

void LevelLoadFade::muteMusic() {
  levelMusic->SetActive(false);
  Debug::Log("Muting music");
}

void LevelLoadFade::unMuteMusic() {
  levelMusic->SetActive(true);
  Debug::Log("Unmuting music");
}

Sequence LevelLoadFade::DoFadeIn(float fadeLength) {
  float elapsed = 0.0f;  // seconds of fade done; stands still during the black start
  while (elapsed < fadeLength) {
    if (Time::SinceSceneLoad() > kBlackAtLevelStart + kRounding) {
      Color c = fadeImage->color();
      elapsed += Time::Delta();
      if (fadeLength - elapsed < kRounding) elapsed = fadeLength;
      c.a = InverseLerp(fadeLength, 0.0f, elapsed);
      fadeImage->SetColor(c);
    }
    co_await WaitNextFrame();
  }
  LevelLoadFadeobj->SetActive(false);
}

Sequence LevelLoadFade::DoFadeOut(float fadeLength) {
  Color c = fadeImage->color();
  c.a = 0.0f;
  fadeImage->SetColor(c);
  // Freezes the game on the first death, so the fade below advances by this frame's
  // time only and the screen stays nearly clear behind the restart panel.
  SendRestart();
  float elapsed = 0.0f;
  while (elapsed < fadeLength) {
    elapsed += Time::Delta();
    c.a = InverseLerp(0.0f, fadeLength, elapsed);
    fadeImage->SetColor(c);
    co_await WaitNextFrame();
  }
  co_await WaitSeconds(kHoldAfterFadeOut);
  LevelLoadFadeobj->SetActive(false);
}

}  // namespace fp::menus
