#include "window/render/light_pieces.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace fp::render {

namespace {

/// A light in the unit shape's own space: its centre, and how far its range reaches
/// along each of the shape's axes (the box around the range's sphere, for any matrix).
struct LocalLight {
  glm::vec3 centre;
  glm::vec3 reach;
};

/// Where a face is cut along one of its axes, from -0.5 to 0.5 in the shape's space:
/// at its edges and where a light's range begins or ends.
std::vector<float> Cuts(const std::vector<LocalLight>& lights, int axis) {
  std::vector<float> cuts{-0.5f, 0.5f};
  for (const LocalLight& l : lights)
    for (float x : {l.centre[axis] - l.reach[axis], l.centre[axis] + l.reach[axis]})
      if (x > -0.5f && x < 0.5f) cuts.push_back(x);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

bool Overlaps(float lo, float hi, const LocalLight& l, int axis) {
  return lo < l.centre[axis] + l.reach[axis] && hi > l.centre[axis] - l.reach[axis];
}

}  // namespace

void AddLitFaces(LightPieces& pieces, Primitive shape, const glm::mat4& world, glm::vec3 eye,
                 bool twoSided, const std::vector<PieceLight>& lights, const PieceHidden& hidden) {
  if (shape != Primitive::Box && shape != Primitive::Plane) return;
  if (std::abs(glm::determinant(glm::mat3(world))) < 1e-12f) return;  // flat as paper
  const glm::mat4 toLocal = glm::inverse(world);
  const glm::mat3 inverse(toLocal);
  const glm::vec3 eyeLocal = glm::vec3(toLocal * glm::vec4(eye, 1.0f));
  std::vector<LocalLight> local;
  for (const PieceLight& l : lights) {
    LocalLight& into = local.emplace_back();
    into.centre = glm::vec3(toLocal * glm::vec4(l.position, 1.0f));
    for (int a = 0; a < 3; ++a)
      into.reach[a] = l.range * glm::length(glm::vec3(inverse[0][a], inverse[1][a], inverse[2][a]));
  }

  std::map<std::uint32_t, std::vector<std::uint32_t>> byLights;  // this shape's triangles
  const bool plane = shape == Primitive::Plane;
  for (int face = plane ? 2 : 0; face < (plane ? 3 : 6); ++face) {
    // The box's faces as its unit mesh has them; the plane is the box's top at its middle.
    const int axis = face / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
    const float outward = face % 2 ? -1.0f : 1.0f;
    const float at = plane ? 0.0f : 0.5f * outward;
    if (!twoSided && !plane && eyeLocal[axis] * outward <= 0.5f) continue;  // seen from inside
    std::vector<LocalLight> reaching;
    std::vector<std::uint32_t> bit;
    for (std::size_t l = 0; l < local.size(); ++l)
      if (std::abs(local[l].centre[axis] - at) < local[l].reach[axis]) {
        reaching.push_back(local[l]);
        bit.push_back(1u << l);
      }
    std::vector<float> alongU = Cuts(reaching, u);
    const std::vector<float> alongW = Cuts(reaching, w);
    // The far side of each axis runs the other way along u, so that every face is wound
    // the same way seen from outside, as in the unit box.
    if (outward < 0) std::reverse(alongU.begin(), alongU.end());
    glm::vec3 normal(0);
    normal[axis] = plane ? 1.0f : outward;
    const auto first = std::uint32_t(pieces.vertices.size() / 6);
    for (float x : alongU)
      for (float y : alongW) {
        glm::vec3 p(0);
        p[axis] = at;
        p[u] = x;
        p[w] = y;
        pieces.vertices.insert(pieces.vertices.end(),
                               {p.x, p.y, p.z, normal.x, normal.y, normal.z});
      }
    const auto nw = std::uint32_t(alongW.size());
    auto corner = [&](std::size_t i, std::size_t j) {
      return first + std::uint32_t(i) * nw + std::uint32_t(j);
    };
    auto inWorld = [&](std::uint32_t vertex) {
      const float* p = &pieces.vertices[std::size_t(vertex) * 6];
      return glm::vec3(world * glm::vec4(p[0], p[1], p[2], 1.0f));
    };
    for (std::size_t i = 0; i + 1 < alongU.size(); ++i)
      for (std::size_t j = 0; j + 1 < alongW.size(); ++j) {
        if (hidden) {
          const glm::vec3 corners[4] = {inWorld(corner(i, j)), inWorld(corner(i + 1, j)),
                                        inWorld(corner(i + 1, j + 1)), inWorld(corner(i, j + 1))};
          if (hidden(corners)) continue;
        }
        const float u0 = std::min(alongU[i], alongU[i + 1]),
                    u1 = std::max(alongU[i], alongU[i + 1]);
        std::uint32_t lit = 0;
        for (std::size_t l = 0; l < reaching.size(); ++l)
          if (Overlaps(u0, u1, reaching[l], u) &&
              Overlaps(alongW[j], alongW[j + 1], reaching[l], w))
            lit |= bit[l];
        byLights[lit].insert(byLights[lit].end(),
                             {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j),
                              corner(i + 1, j + 1), corner(i, j + 1)});
      }
  }
  for (const auto& [lit, triangles] : byLights) {
    pieces.parts.push_back({lit, pieces.indices.size(), triangles.size()});
    pieces.indices.insert(pieces.indices.end(), triangles.begin(), triangles.end());
  }
}

}  // namespace fp::render
