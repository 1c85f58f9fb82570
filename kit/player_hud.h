#pragma once
// What the player sees of the kit on screen: hit points, the weapon with its fire rate
// and ammunition, and a red flash over the view when the player is hurt. Each piece
// is an ordinary interface element of the level, so any front end draws it.
#include "platform/platform.h"

namespace fp::kit {

/// On the level's HUD object. Every reference may be left empty: that piece is not shown.
class PlayerHud : public Behaviour {
 public:
  static constexpr const char* kTypeName = "PlayerHud";
  static void Describe(Describer<PlayerHud>& d);

  Ref<TextLabel> healthLabel;  ///< "Health 100"
  Ref<TextLabel> weaponLabel;  ///< "Gun 10/s unlimited", "Bow 2/s 12 left"
  Ref<Image> hurtFlash;        ///< full-screen; its colour flashes in when hurt
  Color flashColor{0.8f, 0, 0, 0.45f};
  float flashSeconds = 0.4f;  ///< the flash fades out over this, seconds of real time

  void OnStart() override;
  void OnFrame() override;

 private:
  float m_LastHealth = 0;
  float m_Flash = 0;  ///< 1 right after a hurt, falling to 0
};

}  // namespace fp::kit
