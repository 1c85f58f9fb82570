#include "kit/player.h"

#include <algorithm>

namespace fp::kit {

void Player::Describe(Describer<Player>& d) {
  d.Field("hasHammer", &Player::hasHammer)
      .Field("hasBattery", &Player::hasBattery)
      .Field("hasKey", &Player::hasKey)
      .Field("keys", &Player::keys)
      .Op("addKey", &Player::addKey)
      .Op("removeKey", &Player::removeKey);
}

bool Player::hasKeyName(const std::string& name) const {
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

void Player::addKey(const std::string& name) {
  if (!hasKeyName(name)) keys.push_back(name);
}

void Player::removeKey(const std::string& name) {
  auto it = std::find(keys.begin(), keys.end(), name);
  if (it != keys.end()) keys.erase(it);
}

}  // namespace fp::kit
