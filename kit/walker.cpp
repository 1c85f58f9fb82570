#include "kit/walker.h"

namespace fp::kit {

namespace {
/// `v` on the ground plane, as a unit vector; zero when it points straight up or down.
Vec3 Flat(Vec3 v) {
  v.y = 0;
  float len = glm::length(v);
  return len < 1e-5f ? Vec3(0.0f) : v / len;
}
}  // namespace

void Walker::Describe(Describer<Walker>& d) {
  d.Field("speed", &Walker::speed).Field("gravity", &Walker::gravity);
}

void Walker::OnStart() { m_Controller = GetComponent<CharacterController>(); }

void Walker::OnFrame() {
  const float dt = Time::Delta();
  const SceneObject self = object();
  Vec3 walk = Flat(self.Right()) * Input::Axis("Horizontal") +
              Flat(self.Forward()) * Input::Axis("Vertical");
  // A diagonal stick is no faster than a straight one.
  if (float len = glm::length(walk); len > 1.0f) walk /= len;

  if (m_Controller->isGrounded() && m_FallSpeed > 0) m_FallSpeed = 0;
  m_FallSpeed += gravity * dt;
  m_Controller->Move((walk * speed - kUp * m_FallSpeed) * dt);
}

Ref<CapsuleCollider> Walker::capsule() const { return GetComponent<CapsuleCollider>(); }

}  // namespace fp::kit
