#include "kit/corpse.h"

#include "kit/pool.h"

namespace fp::kit {

namespace {
constexpr float kFallDegrees = 90.0f;
}  // namespace

void Corpse::Describe(Describer<Corpse>& d) {
  d.Field("fallSeconds", &Corpse::fallSeconds)
      .Field("lieSeconds", &Corpse::lieSeconds)
      .Field("sinkSeconds", &Corpse::sinkSeconds);
}

void Corpse::Lay(SceneObject enemy) {
  const SceneObject self = object();
  self.SetParent({});
  m_Place = enemy.Position();
  m_Standing = enemy.Rotation();
  m_Age = 0;
  self.SetPosition(m_Place);
  self.SetRotation(m_Standing);
  self.SetLocalScale(enemy.LocalScale());
  // It looks like the enemy it stands for.
  m_Look = self.GetComponent<MeshRenderer>();
  if (m_Look)
    if (Ref<MeshRenderer> look = enemy.GetComponent<MeshRenderer>()) {
      m_Look->mesh = look->mesh;
      m_Look->color = look->color;
    }
  if (m_Look) m_Opacity = m_Look->color.a;
  self.SetActive(true);
}

void Corpse::OnFrame() {
  m_Age += Time::Delta();
  const SceneObject self = object();
  // Backward, about its own right: the fall speeds up as a body's does.
  const float fall = InverseLerp(0.0f, fallSeconds, m_Age);
  self.SetRotation(m_Standing * AngleAxis(-kFallDegrees * fall * fall, kRight));
  const float sink =
      InverseLerp(fallSeconds + lieSeconds, fallSeconds + lieSeconds + sinkSeconds, m_Age);
  const float depth = 2.0f * self.LocalScale().y;  // a body's height below the ground
  self.SetPosition(m_Place - kUp * (depth * sink));
  if (m_Look) m_Look->color.a = m_Opacity * (1.0f - sink);  // and fades as it goes
  if (m_Age >= fallSeconds + lieSeconds + sinkSeconds) ReturnToPool(self);
}

void LayCorpse(SceneObject enemy) {
  if (const SceneObject body = TakeFromPool<Corpse>()) body.GetComponent<Corpse>()->Lay(enemy);
}

}  // namespace fp::kit
