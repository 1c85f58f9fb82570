#include "kit/enemy.h"

#include "kit/corpse.h"
#include "kit/player.h"
#include "kit/player_camera.h"
#include "kit/pool.h"
#include "kit/view_ray.h"

namespace fp::kit {

namespace {
// A hunter asks for its path again this often, or sooner when the player has moved
// this far from where the last path led: the mesh also changes as doors move.
constexpr float kReplanSeconds = 0.5f;
constexpr float kReplanDistance = 1.0f;  // scene units
// A corner this near (scene units, ground plane) counts as reached.
constexpr float kCornerReached = 0.15f;
// The ray of sight leaves from this high above the enemy's centre, in its own scale.
constexpr float kEyeHeight = 0.6f;

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}
Vec3 FlatUnit(Vec3 v) {
  v = Flat(v);
  const float len = glm::length(v);
  return len < 1e-5f ? Vec3(0.0f) : v / len;
}
}  // namespace

void Enemy::Describe(Describer<Enemy>& d) {
  d.Field("health", &Enemy::health)
      .Field("onDeath", &Enemy::onDeath)
      .Field("speed", &Enemy::speed)
      .Field("sightRange", &Enemy::sightRange)
      .Field("reach", &Enemy::reach)
      .Field("hitDamage", &Enemy::hitDamage)
      .Field("hitInterval", &Enemy::hitInterval)
      .Field("hitSound", &Enemy::hitSound)
      .Field("forgetAfter", &Enemy::forgetAfter)
      .Field("huntOnStart", &Enemy::huntOnStart)
      .Field("gravity", &Enemy::gravity)
      .Op("TakeDamage", &Enemy::TakeDamage)
      .Op("Hunt", &Enemy::Hunt);
}

void Enemy::OnStart() {
  m_Controller = GetComponent<CharacterController>();
  m_Hunting = m_Hunting || huntOnStart;  // a spawner may have set it on already
}

void Enemy::OnFrame() {
  const float dt = Time::Delta();
  if (dt <= 0 || health <= 0) return;  // paused: every enemy stands where it is
  if (!m_Controller) return;           // a target: it waits to be shot, whoever plays
  Player& player = FindPlayer();
  const SceneObject self = object();
  const SceneObject body = player.object();

  if (player.dead()) {
    m_Hunting = false;
  } else if (SeesPlayer(body)) {
    m_Hunting = true;
    m_Unseen = 0;
  } else {
    m_Unseen += dt;
    if (m_Hunting && forgetAfter > 0 && m_Unseen >= forgetAfter && !huntOnStart) m_Hunting = false;
  }

  Vec3 walk(0.0f);
  if (m_Hunting) {
    const Vec3 toPlayer = Flat(body.Position() - self.Position());
    const bool inReach = glm::length(toPlayer) <= reach;
    if (inReach) {
      if (!m_InReach) m_BiteIn = 0.5f * hitInterval;  // a moment to lunge before the bite
      if (glm::length(toPlayer) > 1e-4f) self.SetRotation(LookRotation(FlatUnit(toPlayer), kUp));
      m_BiteIn -= dt;
      if (m_BiteIn <= 0) {
        Bite(player);
        m_BiteIn += hitInterval;
      }
    } else {
      walk = Steer(body.Position(), dt);
    }
    m_InReach = inReach;
  }

  if (m_Controller->isGrounded() && m_FallSpeed > 0) m_FallSpeed = 0;
  m_FallSpeed += gravity * dt;
  if (glm::length(walk) > 0) self.SetRotation(LookRotation(walk, kUp));
  m_Controller->Move((walk * speed - kUp * m_FallSpeed) * dt);
}

bool Enemy::SeesPlayer(const SceneObject& body) const {
  const SceneObject self = object();
  const Vec3 eye = self.Position() + kUp * (kEyeHeight * self.LocalScale().y);
  const Vec3 target = body.Position();
  const Vec3 along = target - eye;
  const float distance = glm::length(along);
  if (distance > sightRange) return false;
  if (distance < 1e-4f) return true;
  RaycastHit hit;
  if (!CastSolidRay(eye, along / distance, distance, &hit)) return true;
  for (SceneObject o = hit.object; o; o = o.Parent())
    if (o == body) return true;
  return false;
}

Vec3 Enemy::Steer(Vec3 goal, float dt) {
  const Vec3 here = object().Position();
  m_ReplanIn -= dt;
  if (m_ReplanIn <= 0 || glm::length(Flat(goal - m_PlannedFor)) > kReplanDistance) {
    m_ReplanIn = kReplanSeconds;
    m_PlannedFor = goal;
    m_OffMesh = !Navigation::FindPath(here, goal, &m_Path);
    m_Next = 1;
  }
  // Without a mesh under it (a level with no ground colliders) it walks straight.
  if (m_OffMesh) return FlatUnit(goal - here);
  while (m_Next < m_Path.corners.size() &&
         glm::length(Flat(m_Path.corners[m_Next] - here)) < kCornerReached)
    ++m_Next;
  if (m_Next < m_Path.corners.size()) {
    const Vec3 toCorner = Flat(m_Path.corners[m_Next] - here);
    // The last bit of a step is not overshot: the corner is met, then the next leg.
    const float step = speed * dt;
    const Vec3 dir = FlatUnit(toCorner);
    return step > glm::length(toCorner) ? dir * (glm::length(toCorner) / step) : dir;
  }
  // At the end of the walk: the last steps to the player, or waiting before a door.
  return m_Path.reaches ? FlatUnit(goal - here) : Vec3(0.0f);
}

void Enemy::Bite(Player& player) {
  player.TakeDamage(hitDamage);
  if (!hitSound.name.empty())
    PlayClipAtPosition(hitSound, object().Position(), 1.0f, 1.0f, 1.0f, 1.0f, 25.0f);
}

void Enemy::Hunt() { m_Hunting = true; }

void Enemy::TakeDamage(float amount) {
  const bool wasAlive = health > 0;
  health -= amount;
  if (!wasAlive || health > 0) return;
  onDeath.Run();
  object().SetActive(false);
  LayCorpse(object());
}

}  // namespace fp::kit
