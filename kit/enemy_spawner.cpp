#include "kit/enemy_spawner.h"

#include "kit/enemy.h"

namespace fp::kit {

void EnemySpawner::Describe(Describer<EnemySpawner>& d) {
  d.Field("enemy", &EnemySpawner::enemy)
      .Field("points", &EnemySpawner::points)
      .Field("count", &EnemySpawner::count)
      .Field("interval", &EnemySpawner::interval)
      .Field("startDelay", &EnemySpawner::startDelay)
      .Field("hunt", &EnemySpawner::hunt);

  d.Needs({"points"}, "the spawner stops at the empty point and sends no more attackers");
}

// Counted in game time from the frame the spawner's object is first active, so a
// defence that switches its spawner on starts the waves then, and a pause holds them.
void EnemySpawner::OnFrame() {
  m_Clock += Time::Delta();
  while ((count < 0 || m_Spawned < count) &&
         m_Clock >= startDelay + static_cast<float>(m_Spawned) * std::max(interval, 0.0f)) {
    SpawnOne();
    if (interval <= 0 && count < 0) return;  // one a frame at most when there is no end
  }
}

void EnemySpawner::SpawnOne() {
  if (!enemy) throw MissingReference{"enemy (the template to copy)"};
  Vec3 where = object().Position();
  if (!points.empty())
    where = points[static_cast<std::size_t>(m_Spawned) % points.size()]->Position();
  ++m_Spawned;
  const SceneObject copy = SpawnCopy(enemy.name, where);
  copy.SetActive(true);
  if (!hunt) return;
  for (const Ref<Enemy>& e : copy.GetComponentsInChildren<Enemy>(true)) e->Hunt();
}

}  // namespace fp::kit
