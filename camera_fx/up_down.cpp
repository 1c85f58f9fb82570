#include "camera_fx/up_down.h"

#include <cmath>

namespace fp::camera_fx {

void UpDown::Describe(Describer<UpDown>& d) {
  d.Field("maxSpeed", &UpDown::maxSpeed)
      .PrivateField("startPosition", &UpDown::startPosition)
      .Message("MoveVertical", &UpDown::MoveVertical);
}

void UpDown::OnStart() {
  maxSpeed = 3;
  startPosition = position();
}

void UpDown::MoveVertical() {
  // Only the height is ours: any horizontal motion given to the prop stays.
  const Vec3 p = position();
  const float height = startPosition.y + std::sin(Time::Now() * static_cast<float>(maxSpeed));
  object().SetPosition(Vec3(p.x, height, p.z));
}

}  // namespace fp::camera_fx
