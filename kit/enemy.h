#pragma once
// An enemy of the player. It carries its tag (level data) while alive; the killing
// hit runs its death call list once and takes it out of the level, so counters that
// look for its tag no longer find it.
//
// While alive it hunts: it notices the player within sight (a clear ray), walks to
// the player over the navigation mesh with its character controller, bites within
// reach at an interval, and gives up once the player has been out of sight a while.
// While the game is paused it stands still.
#include "platform/platform.h"

namespace fp::kit {

class Player;

class Enemy : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Enemy";
  static void Describe(Describer<Enemy>& d);

  float health = 100.0f;  ///< hit points
  CallList onDeath;       ///< run once, on the hit that kills

  float speed = 3.0f;        ///< walking speed, scene units per second
  float sightRange = 15.0f;  ///< sees the player no farther than this, scene units
  float reach = 1.5f;        ///< bites the player this near (ground plane, centres)
  float hitDamage = 10.0f;   ///< hit points a bite takes
  float hitInterval = 1.0f;  ///< seconds of game time between bites
  AudioClip hitSound;        ///< played where the enemy bites
  float forgetAfter = 5.0f;  ///< seconds out of sight before it gives up; 0: never
  bool huntOnStart = false;  ///< hunts from its start, seen or not (attackers, bosses)
  float gravity = 9.81f;     ///< scene units per s² while airborne

  void OnStart() override;
  void OnFrame() override;

  /// Takes `amount` hit points; the hit that brings them from above 0 to 0 or below
  /// runs `onDeath`, then deactivates the enemy and lays down a corpse from the pool.
  void TakeDamage(float amount);
  /// Starts hunting the player now, seen or not (a trigger's call list wakes it).
  void Hunt();

  bool hunting() const { return m_Hunting; }

 private:
  bool SeesPlayer(const SceneObject& body) const;
  /// The direction to walk this frame toward `goal` (flat, unit or zero).
  Vec3 Steer(Vec3 goal, float dt);
  void Bite(Player& player);

  Ref<CharacterController> m_Controller;  ///< none: a target that neither hunts nor bites
  bool m_Hunting = false;
  float m_Unseen = 0;  ///< seconds since it last saw the player
  float m_BiteIn = 0;  ///< seconds until the next bite while in reach
  bool m_InReach = false;
  float m_FallSpeed = 0;  ///< scene units per second, downward positive
  Navigation::Path m_Path;
  std::size_t m_Next = 0;  ///< the corner of m_Path walked toward
  Vec3 m_PlannedFor{0.0f};
  float m_ReplanIn = 0;  ///< seconds until the path is asked for again
  bool m_OffMesh = false;
};

}  // namespace fp::kit
