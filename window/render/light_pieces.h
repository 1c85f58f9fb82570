#pragma once
// The faces of boxes and planes under point lights, cut where the lights' ranges end,
// so that each piece is lit per pixel only by the lights that reach it. A light adds
// exactly nothing past its range, yet a room's floor or a long wall reaches into the
// ranges of every lamp of the house, and a software rasteriser pays for every light on
// every pixel. Only the faces the eye can see are made (a closed shape's others would
// be culled anyway). Each cut runs all across its face, so neighbouring pieces share
// their corners exactly and no crack opens between them.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render_view.h"

namespace fp::render {

/// A point light as the pieces see it: where it is and how far it reaches, in the world.
struct PieceLight {
  glm::vec3 position{0};
  float range = 0;
};

/// Triangles in the unit shape's own space, drawn with the object's world matrix.
struct LightPieces {
  std::vector<float> vertices;         ///< position xyz, normal xyz, as the primitives
  std::vector<std::uint32_t> indices;  ///< three a triangle, into vertices (6 floats each)
  /// A run of indices lit by the same lights: a bit for each light of the list given
  /// to AddLitFaces.
  struct Part {
    std::uint32_t lights;
    std::size_t first, count;
  };
  std::vector<Part> parts;
  void Clear() {
    vertices.clear();
    indices.clear();
    parts.clear();
  }
};

/// Whether a piece with these four corners in the world is out of sight (behind a wall).
using PieceHidden = std::function<bool(const glm::vec3 corners[4])>;

/// Adds the faces of `shape` (a box or a plane) with `world` that can be seen from `eye`
/// (all of them if `twoSided`), cut where the ranges of `lights` (at most 32) end, in
/// parts by the lights that reach them, leaving out the pieces `hidden` says are out of
/// sight (if given). Other shapes add nothing.
void AddLitFaces(LightPieces& pieces, Primitive shape, const glm::mat4& world, glm::vec3 eye,
                 bool twoSided, const std::vector<PieceLight>& lights,
                 const PieceHidden& hidden = {});

}  // namespace fp::render
