/*
 * Refreshes the health label, the weapon label and the hurt flash each frame by polling the player
 * and the main camera's weapon. A hurt is noticed by comparing health with the previous frame's
 * value, so nothing has to notify the HUD.
 */
#include "kit/player_hud.h"

#include <cmath>
#include <cstdio>

#include "kit/player.h"
#include "kit/player_camera.h"
#include "kit/weapon.h"

namespace fp::kit {

namespace {
std::string WeaponText(const Weapon& w) {
  const char* name = w.kind == Weapon::Kind::Bow ? "Bow" : "Gun";
  const std::string left = w.ammo < 0 ? "unlimited" : std::to_string(w.ammo) + " left";
  char rate[32];
  // Rounds to a tenth, and %g drops trailing zeros: 3.333 shows as 3.3, 10 as 10.
  std::snprintf(rate, sizeof rate, "%g", std::round(w.fireRate() * 10.0f) / 10.0f);
  return std::string(name) + " " + rate + "/s " + left;
}

/// Hit points as shown: whole, never below zero.
int Shown(float health) { return static_cast<int>(std::ceil(std::max(health, 0.0f))); }
}  // namespace

void PlayerHud::Describe(Describer<PlayerHud>& d) {
  d.Field("healthLabel", &PlayerHud::healthLabel)
      .Field("weaponLabel", &PlayerHud::weaponLabel)
      .Field("hurtFlash", &PlayerHud::hurtFlash)
      .Field("flashColor", &PlayerHud::flashColor)
      .Field("flashSeconds", &PlayerHud::flashSeconds);

  d.FindsPlayer("the HUD shows neither health nor weapon");
}

void PlayerHud::OnStart() {
  m_LastHealth = FindPlayer().health;
  if (hurtFlash) hurtFlash->SetColor({flashColor.r, flashColor.g, flashColor.b, 0});
}

void PlayerHud::OnFrame() {
  const Player& player = FindPlayer();
  // Healing sets off no flash; a new hit during a fade starts it again at full strength.
  if (player.health < m_LastHealth) m_Flash = 1;
  m_LastHealth = player.health;
  if (healthLabel) {
    const std::string text = "Health " + std::to_string(Shown(player.health));
    // The label is touched only when its text changes, not every frame.
    if (healthLabel->text() != text) healthLabel->SetText(text);
  }
  if (weaponLabel)
    if (Ref<Weapon> weapon = PlayerWeapon()) {
      const std::string text = WeaponText(*weapon);
      if (weaponLabel->text() != text) weaponLabel->SetText(text);
    }
  if (!hurtFlash) return;
  // Real time: the flash also fades on the frozen restart screen.
  if (m_Flash > 0 && flashSeconds > 0)
    m_Flash = std::max(0.0f, m_Flash - Time::UnscaledDelta() / flashSeconds);
  else
    m_Flash = 0;
  // With the defaults, 0.1 s after the peak m_Flash is 0.75 and alpha 0.45 * 0.75 = 0.3375.
  const float alpha = flashColor.a * m_Flash;
  if (hurtFlash->color().a != alpha)
    hurtFlash->SetColor({flashColor.r, flashColor.g, flashColor.b, alpha});
}

}  // namespace fp::kit
