#include "kit/enemy.h"

namespace fp::kit {

void Enemy::Describe(Describer<Enemy>& d) {
  d.Field("health", &Enemy::health)
      .Field("onDeath", &Enemy::onDeath)
      .Op("TakeDamage", &Enemy::TakeDamage);
}

void Enemy::TakeDamage(float amount) {
  const bool wasAlive = health > 0;
  health -= amount;
  if (!wasAlive || health > 0) return;
  onDeath.Run();
  object().SetActive(false);
}

}  // namespace fp::kit
