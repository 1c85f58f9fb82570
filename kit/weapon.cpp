#include "kit/weapon.h"

#include "kit/enemy.h"
#include "kit/player_camera.h"
#include "kit/pool.h"
#include "kit/view_ray.h"

namespace fp::kit {

namespace {
// Where shots leave, from the eye: a little right and down, as a held weapon sits.
constexpr Vec3 kMuzzle{0.15f, -0.12f, 0.5f};
// An arrow leaves this far ahead of the eye, past the player's own body.
constexpr float kArrowStart = 0.6f;
// Frame times do not add up exactly; a cooldown this near its end counts as over.
constexpr float kReadySlack = 1e-4f;
// A decal sits this far off the surface it marks, so it is drawn over it.
constexpr float kDecalLift = 0.01f;

void PlayAt(const AudioClip& clip, Vec3 where) {
  if (!clip.name.empty()) PlayClipAtPosition(clip, where, 1.0f, 1.0f, 1.0f, 1.0f, 50.0f);
}

/// The enemy a hit object is, or belongs to.
Ref<Enemy> EnemyOf(SceneObject o) {
  for (; o; o = o.Parent())
    if (Ref<Enemy> enemy = o.GetComponent<Enemy>()) return enemy;
  return {};
}
}  // namespace

void Weapon::Describe(Describer<Weapon>& d) {
  d.Field("damage", &Weapon::damage)
      .Field("range", &Weapon::range)
      .Enum("kind", &Weapon::kind, {{"Gun", Kind::Gun}, {"Bow", Kind::Bow}})
      .Field("fireInterval", &Weapon::fireInterval)
      .Field("ammo", &Weapon::ammo)
      .Field("fullDamageRange", &Weapon::fullDamageRange)
      .Field("rangeDamageFactor", &Weapon::rangeDamageFactor)
      .Field("arrowSpeed", &Weapon::arrowSpeed)
      .Field("fireSound", &Weapon::fireSound)
      .Field("hitSound", &Weapon::hitSound);
}

void Weapon::OnFrame() {
  m_Cooldown = std::max(0.0f, m_Cooldown - Time::Delta());
  if (!Input::Pressed("Fire") || m_Cooldown > kReadySlack || ammo == 0) return;
  // A paused game fires nothing: no time passes for the shot to fly in.
  if (Time::Scale() <= 0) return;
  m_Cooldown = fireInterval;
  if (ammo > 0) --ammo;
  PlayAt(fireSound, object().Position());
  if (kind == Kind::Bow)
    LaunchArrow();
  else
    Shoot();
}

float Weapon::DamageAt(float distance) const {
  return damage * Lerp(1.0f, rangeDamageFactor, InverseLerp(fullDamageRange, range, distance));
}

void Weapon::Shoot() {
  const SceneObject view = object();
  const Vec3 muzzle = view.Position() + view.Rotation() * kMuzzle;
  RaycastHit hit;
  const bool hitSomething = CastSolidRay(view.Position(), view.Forward(), range, &hit);
  const Vec3 end = hitSomething ? hit.point : view.Position() + view.Forward() * range;
  if (const SceneObject tracer = TakeFromPool<Tracer>())
    tracer.GetComponentsInChildren<Tracer>(true).front()->Show(muzzle, end);
  if (!hitSomething) return;
  if (Ref<Enemy> enemy = EnemyOf(hit.object)) enemy->TakeDamage(DamageAt(hit.distance));
  PlayAt(hitSound, hit.point);
  // A mark where the shot landed, riding along with what it marks (a door, a box that
  // is picked up and hands its marks back). Enemies take no marks: they walk off, and
  // a killed one is gone at once.
  if (EnemyOf(hit.object)) return;
  if (const SceneObject decal = TakeFromPool<ImpactDecal>()) {
    decal.SetPosition(hit.point - view.Forward() * kDecalLift);
    // Its face (+y, as a plane's) looks back at the shooter.
    decal.SetRotation(LookRotation(-view.Forward(), kUp) * AngleAxis(90, kRight));
    decal.SetParent(hit.object);
    decal.SetActive(true);
  }
}

void Weapon::LaunchArrow() {
  const SceneObject arrowObject = TakeFromPool<Arrow>();
  if (!arrowObject) throw MissingReference{"an arrow (a child with an Arrow) of the pool"};
  const SceneObject view = object();
  Arrow& arrow = *arrowObject.GetComponentsInChildren<Arrow>(true).front();
  arrowObject.SetParent({});
  arrowObject.SetPosition(view.Position() + view.Forward() * kArrowStart);
  arrowObject.SetRotation(view.Rotation());
  arrow.falling = false;
  arrow.damage = damage;
  arrow.body()->SetKinematic(false);
  arrow.box()->SetTrigger(false);
  // The arrow leaves from inside the player's reach: it must not bump the body.
  const SceneObject player = GetComponent<PlayerCamera>()->player.get();
  if (Ref<CapsuleCollider> body = player.GetComponent<CapsuleCollider>())
    Physics::IgnoreCollision(*arrow.box(), *body);
  arrowObject.SetActive(true);
  arrow.body()->SetVelocity(view.Forward() * arrowSpeed);
}

Ref<Weapon> PlayerWeapon() {
  const SceneObject camera = Cameras::Main();
  return camera ? camera.GetComponent<Weapon>() : Ref<Weapon>();
}

}  // namespace fp::kit
