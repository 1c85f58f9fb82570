/*
 * Computes the triangle lists of the unit primitives, with no index buffer: corners shared by
 * triangles are written out again for each. PrimitiveVertices picks the shape and composes it from
 * bands, tubes and discs, which append to one vector. The closed shapes are wound
 * counter-clockwise seen from outside, which culling in the scene renderer depends on.
 */
#include "window/render/meshes.h"

#include <cmath>
#include <glm/glm.hpp>

namespace fp::render {

namespace {

constexpr float kPi = 3.14159265358979f;
// Bands, tubes and discs all use this count, so their rims meet at the same angles where a shape
// joins them.
constexpr int kSegments = 20;  // around the y axis
// Halved for each cap of the capsule: 5 rings from pole to equator.
constexpr int kRings = 10;     // pole to pole of a sphere

void Push(std::vector<float>& v, glm::vec3 p, glm::vec3 n) {
  v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

std::vector<float> Box() {
  std::vector<float> v;
  const float q[4][2] = {{-.5f, -.5f}, {.5f, -.5f}, {.5f, .5f}, {-.5f, .5f}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int face = 0; face < 6; ++face) {
    const int axis = face / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
    const float side = face % 2 ? -0.5f : 0.5f;
    for (int k : order) {
      glm::vec3 p(0), n(0);
      p[axis] = side;
      // Mirroring u on the negative side keeps the winding outward. On face 1 (-x), u is y and w
      // is z, so corner 0 moves from y -0.5 to +0.5 while z stays -0.5.
      p[u] = q[k][0] * (side > 0 ? 1.0f : -1.0f);
      p[w] = q[k][1];
      // Doubling the half-size side gives a unit normal, +1 or -1.
      n[axis] = side * 2;
      Push(v, p, n);
    }
  }
  return v;
}

/// A point of a unit-radius sphere at ring angle `theta` (0 at +y) and turn `phi`.
glm::vec3 OnSphere(float theta, float phi) {
  return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

/// Rings from `theta0` to `theta1` of a sphere of `radius`, lifted by `lift` along y.
void SphereBand(std::vector<float>& v, float radius, float theta0, float theta1, int rings,
                float lift) {
  for (int r = 0; r < rings; ++r) {
    // Neighbouring rings get their common edge from the same expression, so no gap opens: over 0
    // to pi in 10 rings, ring 4 ends and ring 5 starts at pi * 5 / 10. At a pole one triangle of
    // each pair shrinks to practically nothing.
    const float t0 = theta0 + (theta1 - theta0) * r / rings;
    const float t1 = theta0 + (theta1 - theta0) * (r + 1) / rings;
    for (int s = 0; s < kSegments; ++s) {
      const float p0 = 2 * kPi * s / kSegments, p1 = 2 * kPi * (s + 1) / kSegments;
      const glm::vec3 a = OnSphere(t0, p0), b = OnSphere(t1, p0), c = OnSphere(t1, p1),
                      d = OnSphere(t0, p1);
      const glm::vec3 up(0, lift, 0);
      // A point of the unit sphere is its own normal; only the position is scaled and lifted.
      for (glm::vec3 n : {a, c, b, a, d, c}) Push(v, n * radius + up, n);  // outward
    }
  }
}

/// The side of a cylinder of `radius` from y0 to y1.
void Tube(std::vector<float>& v, float radius, float y0, float y1) {
  for (int s = 0; s < kSegments; ++s) {
    const float p0 = 2 * kPi * s / kSegments, p1 = 2 * kPi * (s + 1) / kSegments;
    // Each edge has its own radial normal, shared with the next strip, so shading runs smoothly
    // round the side. The ends stay open for caps or discs.
    const glm::vec3 n0(std::cos(p0), 0, std::sin(p0)), n1(std::cos(p1), 0, std::sin(p1));
    const glm::vec3 a = n0 * radius + glm::vec3(0, y0, 0), b = n0 * radius + glm::vec3(0, y1, 0);
    const glm::vec3 c = n1 * radius + glm::vec3(0, y1, 0), d = n1 * radius + glm::vec3(0, y0, 0);
    Push(v, a, n0), Push(v, b, n0), Push(v, c, n1);
    Push(v, a, n0), Push(v, c, n1), Push(v, d, n1);
  }
}

void Disc(std::vector<float>& v, float radius, float y, float facing) {
  const glm::vec3 n(0, facing, 0), centre(0, y, 0);
  for (int s = 0; s < kSegments; ++s) {
    const float p0 = 2 * kPi * s / kSegments, p1 = 2 * kPi * (s + 1) / kSegments;
    const glm::vec3 a = centre + glm::vec3(std::cos(p0), 0, std::sin(p0)) * radius;
    const glm::vec3 b = centre + glm::vec3(std::cos(p1), 0, std::sin(p1)) * radius;
    // Wound the way the disc faces, as every closed shape's outside is.
    Push(v, centre, n);
    Push(v, facing > 0 ? b : a, n);
    Push(v, facing > 0 ? a : b, n);
  }
}

}  // namespace

std::vector<float> PrimitiveVertices(Primitive mesh) {
  std::vector<float> v;
  switch (mesh) {
    case Primitive::None:
      return v;
    case Primitive::Box:
      return Box();
    case Primitive::Sphere:
      SphereBand(v, 0.5f, 0, kPi, kRings, 0);
      return v;
    case Primitive::Capsule:
      // The caps' centres sit at y 0.5 and -0.5, where the tube ends; with radius 0.5 the poles
      // reach 1 and -1.
      SphereBand(v, 0.5f, 0, kPi / 2, kRings / 2, 0.5f);
      Tube(v, 0.5f, -0.5f, 0.5f);
      SphereBand(v, 0.5f, kPi / 2, kPi, kRings / 2, -0.5f);
      return v;
    case Primitive::Cylinder:
      Tube(v, 0.5f, -1, 1);
      Disc(v, 0.5f, 1, 1);
      Disc(v, 0.5f, -1, -1);
      return v;
    case Primitive::Plane:
      for (glm::vec3 p :
           {glm::vec3(-.5f, 0, -.5f), glm::vec3(.5f, 0, -.5f), glm::vec3(.5f, 0, .5f),
            glm::vec3(-.5f, 0, -.5f), glm::vec3(.5f, 0, .5f), glm::vec3(-.5f, 0, .5f)})
        Push(v, p, {0, 1, 0});
      return v;
  }
  // A value outside the enum ends here with an empty list, as None does.
  return v;
}

}  // namespace fp::render
