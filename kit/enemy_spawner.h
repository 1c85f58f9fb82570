#pragma once
// Where the attackers of a defence level come from: copies of an enemy, a given number
// in all, one every so often, at the spawner or at its points in turn. Each comes for
// the player at once.
#include <vector>

#include "platform/platform.h"

namespace fp::kit {

class EnemySpawner : public Behaviour {
 public:
  static constexpr const char* kTypeName = "EnemySpawner";
  static void Describe(Describer<EnemySpawner>& d);

  ObjectTemplate enemy;           ///< what is copied: a template or an object of the scene
  std::vector<ObjectRef> points;  ///< where, in turn; empty: at the spawner itself
  int count = 5;                  ///< how many in all; below 0: no end
  float interval = 4.0f;          ///< seconds of game time between two
  float startDelay = 0.0f;        ///< seconds before the first
  bool hunt = true;               ///< each comes for the player at once, seen or not

  void OnFrame() override;

  int spawned() const { return m_Spawned; }

 private:
  void SpawnOne();
  float m_Clock = 0;  ///< game time since the spawner began, seconds
  int m_Spawned = 0;
};

}  // namespace fp::kit
