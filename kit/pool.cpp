/*
 * Keeps reusable objects as inactive children of the tagged pool object and brings them back after
 * use. Being inactive is what marks a child as free, so a taker must activate what it gets before
 * the next take, or the same object is handed out twice. Speakers stay under the pool while they
 * play; decals, tracers and arrows are moved elsewhere and come back through ReturnToPool.
 */
#include "kit/pool.h"

#include "kit/enemy.h"
#include "kit/view_ray.h"

namespace fp::kit {

namespace {
constexpr const char* kPoolTag = "KitPool";
// The look-ahead ray starts just past the arrow's tip so it never meets the arrow.
constexpr float kTipClearance = 0.01f;  // scene units
}  // namespace

// ---- the pool ----

void ObjectPool::Describe(Describer<ObjectPool>& d) {
  d.Field("soundSeconds", &ObjectPool::soundSeconds);
}

SceneObject ObjectPool::TakeAudioObject() {
  SceneObject model;
  for (const SceneObject& child : object().Children()) {
    if (!child.GetComponent<AudioSource>()) continue;
    if (!child.ActiveSelf()) return child;
    // Reached only for a speaker that is out; the first one serves as the model if no resting one
    // turns up.
    if (!model) model = child;
  }
  if (!model) throw MissingReference{"an audio object (a child with an AudioSource) of the pool"};
  SceneObject copy = SpawnCopy(model.Name(), model.Position());
  // The model is active at this point, so the copy is switched off to match what a resting speaker
  // would be.
  copy.SetActive(false);
  copy.SetParent(object());
  return copy;
}

void ObjectPool::ReturnAfterSound(SceneObject speaker) {
  StartSequence(returnLater(speaker, soundSeconds));
}

Sequence ObjectPool::returnLater(SceneObject speaker, float seconds) {
  // The wait ignores the clip's length: with the default of 2 s, a 3 s clip is cut off after 2.
  co_await WaitSeconds(seconds);
  speaker.GetComponent<AudioSource>()->Stop();
  speaker.SetActive(false);
}

// Recorded before objects are taken and moved away from the pool, so that Take can still copy a
// kind whose members are all out.
void ObjectPool::OnWake() { m_Models = object().Children(); }

SceneObject ObjectPool::Take(bool (*has)(const SceneObject&)) {
  for (const SceneObject& child : object().Children())
    if (!child.ActiveSelf() && has(child)) return child;
  // These may sit anywhere in the scene by now; the handle is tested first because a model may no
  // longer exist.
  for (const SceneObject& model : m_Models)
    if (model && has(model)) {
      SceneObject copy = SpawnCopy(model.Name(), object().Position());
      copy.SetActive(false);
      copy.SetParent(object());
      return copy;
    }
  return {};
}

SceneObject PoolObject() {
  for (SceneObject o : FindObjectsWithTag(kPoolTag))
    if (o.GetComponent<ObjectPool>()) return o;
  return {};
}

void ReturnToPool(SceneObject pooled) {
  pooled.SetParent(PoolObject());
  pooled.SetActive(false);
}

void PlayClipAtPosition(const AudioClip& clip, Vec3 position, float volume, float spatialBlend,
                        float pitch, float minDistance, float maxDistance) {
  const SceneObject poolObject = PoolObject();
  if (!poolObject) {
    Audio::PlayClipAtPoint(clip, position, volume);
    return;
  }
  ObjectPool& pool = *poolObject.GetComponent<ObjectPool>();
  const SceneObject speaker = pool.TakeAudioObject();
  speaker.SetPosition(position);
  AudioSource& source = *speaker.GetComponent<AudioSource>();
  source.clip = clip;
  source.volume = volume;
  source.spatialBlend = spatialBlend;
  source.pitch = pitch;
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  // The source is set up while the speaker still rests, then activated, then played.
  speaker.SetActive(true);
  source.Play();
  pool.ReturnAfterSound(speaker);
}

// ---- impact decals ----

void ImpactDecal::Describe(Describer<ImpactDecal>& d) {
  d.Field("pooledParent", &ImpactDecal::pooledParent).Field("lifetime", &ImpactDecal::lifetime);

  d.Needs({"pooledParent"}, "the faded mark never goes back to the pool");
}

void ImpactDecal::OnFrame() {
  m_Age += Time::Delta();
  // With a lifetime of 10, a mark aged 2.5 s has alpha 0.75.
  const float alpha = 1.0f - InverseLerp(0.0f, lifetime, m_Age);
  // A picture on the interface, or a mark in the level (a small plane on the wall).
  if (Ref<Image> picture = GetComponent<Image>()) {
    Color c = picture->color();
    c.a = alpha;
    picture->SetColor(c);
  } else if (Ref<MeshRenderer> mark = GetComponent<MeshRenderer>()) {
    mark->color.a = alpha;
  } else {
    throw MissingReference{"the Image or MeshRenderer of the decal"};
  }
  if (m_Age < lifetime) return;
  // Faded away: the mark goes back to rest, ready to fade anew when it is used again.
  m_Age = 0;
  // The decal may sit below the pooled object, so the object named by pooledParent goes back, not
  // necessarily its own.
  ReturnToPool(pooledParent.get());
}

// ---- tracers ----

void Tracer::Describe(Describer<Tracer>& d) {
  d.Field("seconds", &Tracer::seconds).Field("thickness", &Tracer::thickness);
}

void Tracer::Show(Vec3 from, Vec3 to) {
  const SceneObject self = object();
  const float length = glm::length(to - from);
  self.SetParent({});
  // The box stretches both ways from its centre, so it is placed halfway: a shot from z = 0 to z =
  // 4 is centred at z = 2 with a z scale of 4.
  self.SetPosition((from + to) * 0.5f);
  // Ends that nearly coincide give no direction to divide out; the old rotation stays.
  if (length > 1e-4f) self.SetRotation(LookRotation((to - from) / length, kUp));
  self.SetLocalScale(Vec3(thickness, thickness, length));
  m_Age = 0;
  self.SetActive(true);
}

void Tracer::OnFrame() {
  m_Age += Time::Delta();
  if (m_Age >= seconds) ReturnToPool(object());
}

// ---- arrows ----

void Arrow::Describe(Describer<Arrow>& d) {
  d.Field("falling", &Arrow::falling)
      .Field("damage", &Arrow::damage)
      .Op("StickInto", &Arrow::StickInto);

  d.NeedsComponent("RigidBody", "the arrow neither flies nor sticks")
      .NeedsComponent("BoxCollider", "the arrow neither flies nor sticks");
}

void Arrow::OnPhysicsStep() {
  if (falling) return;
  RigidBody& rb = *body();
  if (rb.isKinematic()) return;  // already stuck
  const Vec3 velocity = rb.velocity();
  const float speed = glm::length(velocity);
  if (speed <= 0) return;
  const Vec3 along = velocity / speed;
  const SceneObject self = object();
  // Half the collider's length in scene units: size 0.8 at scale 1 gives 0.4 from centre to tip.
  const float halfLength = 0.5f * box()->size.z * self.LocalScale().z;
  const Vec3 tip = self.Position() + self.Forward() * halfLength + along * kTipClearance;
  RaycastHit hit;
  // Looks exactly as far as the arrow will fly in this step, so a fast arrow cannot pass through a
  // thin wall: 30 units/s over 0.02 s is 0.6 units.
  if (!CastSolidRay(tip, along, speed * Time::Delta(), &hit)) return;
  // Moves the centre back by half the length so that the tip rests on the hit point.
  self.SetPosition(hit.point - self.Forward() * halfLength);
  StickInto(hit.object);
  // The collider that was hit may belong to a child of the enemy, so the search climbs through the
  // parents.
  for (SceneObject o = hit.object; o; o = o.Parent())
    if (Ref<Enemy> enemy = o.GetComponent<Enemy>()) {
      if (damage > 0) enemy->TakeDamage(damage);
      // An arrow in a killed enemy would be gone with it: it rests in the pool again.
      if (!o.ActiveSelf()) ReturnToPool(self);
      return;
    }
}

void Arrow::StickInto(SceneObject target) {
  // Being kinematic also ends the look-ahead in OnPhysicsStep, and as a trigger the stuck arrow no
  // longer stops solid rays.
  body()->SetKinematic(true);
  box()->SetTrigger(true);
  object().SetParent(target);
}

}  // namespace fp::kit
