#pragma once
// Maths the game code uses: 3-vectors, rotations as quaternions, colours.
// Angles are in degrees; distances in scene units.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fp {

using Vec3 = glm::vec3;
using Vec2 = glm::vec2;
using Quat = glm::quat;

/// Colour with components in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

/// Axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 size{0.0f};
  Vec3 Min() const { return center - size * 0.5f; }
  Vec3 Max() const { return center + size * 0.5f; }
};

/// Pixel rectangle, origin at the top-left corner of the screen, growing right and down.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

/// Rotation by `degrees` about `axis` (normalised here).
inline Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

/// Rotation from Euler angles in degrees, applied about z first, then x, then y.
inline Quat Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
inline Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

/// Euler angles in degrees (each in [0, 360)) of a rotation built as Euler() builds it.
Vec3 EulerAngles(const Quat& q);

/// Rotation whose forward (+z) looks along `forward`, keeping `up` up as far as it can.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// Spherical interpolation with the fraction limited to [0, 1].
inline Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

/// Moves `current` toward `target` by at most `maxDelta`, never past it.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// Where `v` lies between `a` and `b` as a fraction limited to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

}  // namespace fp
