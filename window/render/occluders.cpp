/*
 * Finds the box faces that hide most of the view and tests points against the space behind them.
 * FindOccluders turns each face before the eye into five planes and ranks the faces by apparent
 * size; Hidden and HiddenPoints then ask whether points lie within all five planes of a single
 * face. The planes hold for one eye position, and Occluder::item is an index into the list
 * searched, so both must stay the same until the tests are done.
 */
#include "window/render/occluders.h"

#include <algorithm>
#include <cmath>

namespace fp::render {

namespace {

/// The plane through `a`, `b` and `c` keeping the side where `inside` is.
glm::vec4 PlaneThrough(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  // The corners' order decides which way the cross product points, so the sign at `inside` settles
  // it. For (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1); with `inside` at (0,0,-2) the value
  // is -2 and the plane is flipped. The normal is not of unit length.
  glm::vec3 n = glm::cross(b - a, c - a);
  float w = -glm::dot(n, a);
  if (glm::dot(n, inside) + w < 0) n = -n, w = -w;
  return {n, w};
}

}  // namespace

void ItemCorners(const engine::DrawItem& item, glm::vec3 corners[8]) {
  const float tall = HalfHeight(item.mesh);
  for (int k = 0; k < 8; ++k) {
    // Bits 0, 1 and 2 of k choose the side along x, y and z: k = 5 is +x, -y, +z.
    const glm::vec4 local(k & 1 ? 0.5f : -0.5f, k & 2 ? tall : -tall, k & 4 ? 0.5f : -0.5f, 1);
    corners[k] = glm::vec3(item.world * local);
  }
}

std::vector<Occluder> FindOccluders(const std::vector<engine::DrawItem>& items, glm::vec3 eye,
                                    glm::vec3 forward, float nearClip, std::size_t count) {
  std::vector<std::pair<float, Occluder>> found;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const engine::DrawItem& item = items[i];
    if (item.mesh != Primitive::Box) continue;
    const glm::mat3 linear(item.world);
    // A box squashed flat has no usable inverse for the next step.
    if (std::abs(glm::determinant(linear)) < 1e-9f) continue;
    // In the box's own space each face lies at 0.5 along an axis, so one comparison per face
    // suffices however the box is turned or stretched.
    const glm::vec3 eyeLocal = glm::vec3(glm::inverse(item.world) * glm::vec4(eye, 1.0f));
    for (int face = 0; face < 6; ++face) {
      const int axis = face / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
      const float outward = face % 2 ? -1.0f : 1.0f;
      if (eyeLocal[axis] * outward <= 0.5f) continue;  // the eye is not before this face
      glm::vec3 quad[4];
      const float around[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      for (int k = 0; k < 4; ++k) {
        glm::vec4 local(0, 0, 0, 1);
        local[axis] = 0.5f * outward;
        local[u] = around[k][0];
        local[w] = around[k][1];
        quad[k] = glm::vec3(item.world * local);
      }
      bool clipped = false;
      for (const glm::vec3& q : quad) clipped = clipped || glm::dot(q - eye, forward) <= nearClip;
      if (clipped) continue;
      // The centre orients the planes: it lies inside the four side planes, and the eye mirrored
      // through it lies behind the face.
      const glm::vec3 centre = 0.25f * (quad[0] + quad[1] + quad[2] + quad[3]);
      Occluder o{};
      o.item = i;
      // Behind the face: the side away from the eye, a hair beyond the face itself.
      glm::vec4 behind = PlaneThrough(quad[0], quad[1], quad[2], 2.0f * centre - eye);
      // Scaling by the normal's length makes the shift 1e-4 world units.
      behind.w -= 1e-4f * glm::length(glm::vec3(behind));
      o.planes[0] = behind;
      for (int k = 0; k < 4; ++k)
        o.planes[1 + k] = PlaneThrough(eye, quad[k], quad[(k + 1) % 4], centre);
      const glm::vec3 normal = glm::normalize(glm::vec3(behind));
      const glm::vec3 toFace = centre - eye;
      const float area = glm::length(glm::cross(quad[1] - quad[0], quad[3] - quad[0]));
      // The score below is area * cosine / distance squared, roughly the solid angle. An area of 4
      // seen head-on scores 1 from distance 2 and 0.25 from distance 4. The floor on d2 avoids a
      // division by zero.
      const float d2 = std::max(glm::dot(toFace, toFace), 1e-6f);
      found.push_back({area * std::abs(glm::dot(normal, toFace)) / (d2 * std::sqrt(d2)), o});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Occluder> best;
  for (std::size_t k = 0; k < found.size() && k < count; ++k) best.push_back(found[k].second);
  return best;
}

bool Hidden(const std::vector<Occluder>& occluders, const std::vector<engine::DrawItem>& items,
            std::size_t index) {
  glm::vec3 corners[8];
  ItemCorners(items[index], corners);
  return HiddenPoints(occluders, corners, 8, index);
}

bool HiddenPoints(const std::vector<Occluder>& occluders, const glm::vec3* points,
                  std::size_t count, std::size_t self) {
  for (const Occluder& o : occluders) {
    if (o.item == self) continue;
    // All points must pass the same occluder; two faces that each cover half do not add up. With a
    // count of 0, the first occluder of another item gives true.
    bool inside = true;
    for (const glm::vec4& plane : o.planes)
      for (std::size_t k = 0; k < count; ++k)
        inside = inside && glm::dot(glm::vec3(plane), points[k]) + plane.w >= 0;
    if (inside) return true;
  }
  return false;
}

}  // namespace fp::render
