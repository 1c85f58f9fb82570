#pragma once
// What is left of a killed enemy for a moment: a pooled body that takes the enemy's
// place, tips over, lies still, sinks into the ground as it fades and goes back to the pool. The
// enemy itself is out of the level at once, so the counters already see it gone.
#include "platform/platform.h"

namespace fp::kit {

/// On a pooled object (a child of the pool, inactive, with no collider).
class Corpse : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Corpse";
  static void Describe(Describer<Corpse>& d);

  float fallSeconds = 0.6f;  ///< tipping over, seconds of game time
  float lieSeconds = 3.0f;   ///< lying still before it sinks
  float sinkSeconds = 2.0f;  ///< sinking out of sight, then back to the pool

  void OnFrame() override;
  /// Takes the place, turn and size of `enemy` and starts to fall.
  void Lay(SceneObject enemy);

 private:
  float m_Age = 0;
  Vec3 m_Place{0.0f};
  Quat m_Standing{1, 0, 0, 0};
  Ref<MeshRenderer> m_Look;  ///< none: nothing to colour, it only sinks
  float m_Opacity = 1;
};

/// Lays a corpse from the pool where `enemy` stands: a resting one, or a copy of the
/// pool's first corpse when all are out. A level whose pool holds no corpse shows none.
void LayCorpse(SceneObject enemy);

}  // namespace fp::kit
