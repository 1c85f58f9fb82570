#pragma once
// The first-person player: the kit's player component. It carries the key inventory
// the level's locks consult, the player's health, and the calls of the fade
// controller at the player's start, death and restart.
#include <string>
#include <vector>

#include "kit/fade_controller.h"
#include "platform/platform.h"

namespace fp::kit {

class Walker;

class Player : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Player";
  static void Describe(Describer<Player>& d);

  // ---- key inventory (first in declaration order) ----
  bool hasHammer = false;
  bool hasBattery = false;
  bool hasKey = false;
  std::vector<std::string> keys;  ///< names in the order added, none twice

  /// Whether some key name equals `name` exactly (case-sensitive, no trimming).
  bool hasKeyName(const std::string& name) const;
  /// Appends `name` unless it is already held.
  void addKey(std::string name);
  /// Removes `name` if held, keeping the order of the others.
  void removeKey(std::string name);

  // ---- the kit's own members ----
  float health = 100.0f;  ///< hit points; the player dies when they reach 0 or less
  ObjectRef fadeObject;   ///< carries the level's fade controller and its full-screen image

  /// Fades the level in from black.
  void OnStart() override;
  /// Holds the cursor for looking while the game runs; frees and shows it while the
  /// time scale is 0 (pause, end screens), so their buttons can be clicked.
  void OnFrame() override;

  /// Takes `amount` hit points; the hit that leaves 0 or less kills the player, once.
  void TakeDamage(float amount);
  /// Takes all remaining hit points.
  void Kill();
  /// Unfreezes the game and fades out toward the restart panel (or a reload).
  void Restart();

  bool dead() const { return m_Dead; }
  /// Whether the level waits frozen for its restart; false without a fade controller.
  bool restartPending() const;
  /// The walker on the player object; its capsule collider is the player's body.
  Ref<Walker> walker() const;

 private:
  bool m_Dead = false;
  /// The fade controller among the fade object's components.
  FadeController& Fader() const;
  /// The same, or null when the fade object or its controller is missing.
  FadeController* FaderIfAny() const;
  /// Ends the running fades and fades out to opaque black over 1.2 s.
  void FadeOut();
};

}  // namespace fp::kit
