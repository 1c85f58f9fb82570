/*
 * Ties the level's fades and the cursor to the player's state. OnStart hands the fade object to
 * the fade controller and fades in; TakeDamage, once health runs out, and Restart both end in
 * FadeOut. Fader throws when no controller is found, while restartPending goes through FaderIfAny
 * and answers false.
 */
#include "kit/player.h"

#include <algorithm>

#include "kit/walker.h"

namespace fp::kit {

namespace {
constexpr Color kOpaqueBlack{0, 0, 0, 1};
constexpr float kFadeInSeconds = 1.5f;
constexpr float kFadeOutSeconds = 1.2f;
}  // namespace

void Player::Describe(Describer<Player>& d) {
  d.Field("hasHammer", &Player::hasHammer)
      .Field("hasBattery", &Player::hasBattery)
      .Field("hasKey", &Player::hasKey)
      .Field("keys", &Player::keys)
      .Field("health", &Player::health)
      .Field("fadeObject", &Player::fadeObject)
      .Op("addKey", &Player::addKey)
      .Op("removeKey", &Player::removeKey)
      .Op("TakeDamage", &Player::TakeDamage)
      .Op("Kill", &Player::Kill)
      .Op("Restart", &Player::Restart);

  d.Needs({"fadeObject"}, "the level never fades in and death never leads to the restart panel")
      .NeedsComponent("LevelLoadFade",
                      "the level never fades in and death never leads to the restart panel",
                      "fadeObject")
      .NeedsComponent("Image", "the level never fades in", "fadeObject");
}

bool Player::hasKeyName(const std::string& name) const {
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

void Player::addKey(std::string name) {
  if (!hasKeyName(name)) keys.push_back(name);
}

// Erases the first match only, which is enough while names come in through addKey, since that
// refuses duplicates.
void Player::removeKey(std::string name) {
  auto it = std::find(keys.begin(), keys.end(), name);
  if (it != keys.end()) keys.erase(it);
}

void Player::OnStart() {
  FadeController& fader = Fader();
  fader.BindFadeObject(fadeObject.get(), fadeObject->GetComponent<Image>());
  fader.FadeAndLoadLevel(kOpaqueBlack, kFadeInSeconds, true);
}

void Player::OnFrame() {
  const bool playing = Time::Scale() != 0;
  Input::SetCursorLocked(playing);
  Input::SetCursorVisible(!playing);
}

void Player::TakeDamage(float amount) {
  // Hits after death change nothing, so the fade out is not started over.
  if (m_Dead) return;
  health -= amount;
  if (health > 0) return;
  m_Dead = true;
  FadeOut();
}

// With 40 left it takes 40 and leaves exactly 0. The clamp keeps a negative health from becoming
// negative damage, which would heal.
void Player::Kill() { TakeDamage(std::max(health, 0.0f)); }

void Player::Restart() {
  Time::SetScale(1);
  FadeOut();
}

Ref<Walker> Player::walker() const { return GetComponent<Walker>(); }

FadeController& Player::Fader() const {
  // FadeController is a plain interface, not a component type, so each component is cast to it;
  // the first that implements it wins.
  for (Component* c : fadeObject->Components())
    if (auto* fader = dynamic_cast<FadeController*>(c)) return *fader;
  throw MissingReference{"the fade controller on fadeObject"};
}

FadeController* Player::FaderIfAny() const {
  if (!fadeObject) return nullptr;
  for (Component* c : fadeObject.raw().Components())
    if (auto* fader = dynamic_cast<FadeController*>(c)) return fader;
  return nullptr;
}

bool Player::restartPending() const {
  const FadeController* fader = FaderIfAny();
  return fader && fader->RestartPending();
}

void Player::FadeOut() {
  FadeController& fader = Fader();
  // A death within the 1.5 s fade in would otherwise leave two fades working on the same image.
  fader.StopFades();
  fader.FadeAndLoadLevel(kOpaqueBlack, kFadeOutSeconds, false);
}

}  // namespace fp::kit
