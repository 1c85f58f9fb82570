// A box under lamps is drawn in pieces, each lit only by the lamps that reach it: a
// piece that drops a lamp it is within range of goes dark, a face left out leaves a
// hole, a face wound inward is culled, and a piece kept behind a wall costs its pixels.
#include "window/render/light_pieces.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace fp::test {
namespace {

using render::LightPieces;
using render::PieceLight;

glm::vec3 Corner(const LightPieces& p, std::uint32_t i) {
  return {p.vertices[i * 6], p.vertices[i * 6 + 1], p.vertices[i * 6 + 2]};
}
glm::vec3 Normal(const LightPieces& p, std::uint32_t i) {
  return {p.vertices[i * 6 + 3], p.vertices[i * 6 + 4], p.vertices[i * 6 + 5]};
}

/// Area of the part's triangles on the face whose outward normal is `normal`, in the
/// unit shape's space; every triangle must be wound outward.
float AreaFacing(const LightPieces& p, const LightPieces::Part& part, glm::vec3 normal) {
  float area = 0;
  for (std::size_t t = part.first; t < part.first + part.count; t += 3) {
    const glm::vec3 a = Corner(p, p.indices[t]), b = Corner(p, p.indices[t + 1]),
                    c = Corner(p, p.indices[t + 2]);
    const glm::vec3 facing = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(facing, Normal(p, p.indices[t])), 0) << "wound inward";
    if (Normal(p, p.indices[t]) == normal) area += 0.5f * glm::length(facing);
  }
  return area;
}

// A floor 10 x 10 m, 0.2 thick, its top at y = 0, seen from 1.6 m above its middle.
const glm::mat4 kFloor =
    glm::scale(glm::translate(glm::mat4(1), {0, -0.1f, 0}), glm::vec3(10, 0.2f, 10));
const glm::vec3 kEye{0, 1.6f, 0};

TEST(LightPieces, EachPieceIsLitByTheLampsThatReachIt) {
  // A lamp over one corner with a range of 2 m, and one over the middle reaching all.
  LightPieces p;
  render::AddLitFaces(p, Primitive::Box, kFloor, kEye, false,
                      {PieceLight{{-4, 1, -4}, 2}, PieceLight{{0, 2, 0}, 20}});
  float top = 0, cornerLamp = 0;
  for (const LightPieces::Part& part : p.parts) {
    EXPECT_TRUE(part.lights & 2u) << "the lamp over the middle reaches every piece";
    const float a = AreaFacing(p, part, {0, 1, 0});
    top += a;
    if (part.lights & 1u) cornerLamp += a;
  }
  EXPECT_NEAR(top, 1.0f, 1e-5f) << "the top is covered once, without holes";
  // The corner lamp reaches x and z from -5 (the edge) to -2 (3 m of 10 each way, in the
  // floor's own units) and lights no more than that square; it is 1 m above the floor.
  EXPECT_NEAR(cornerLamp, 0.3f * 0.3f, 1e-5f);
}

TEST(LightPieces, OnlyTheFacesTheEyeCanSeeAreMade) {
  struct Case {
    const char* what;
    glm::vec3 eye;
    bool twoSided;
    int faces;
  } cases[] = {
      {"from above the middle: the top alone", kEye, false, 1},
      {"from above a corner, outside: the top and two sides", {6, 1, 6}, false, 3},
      {"drawn from both sides: all six", kEye, true, 6},
  };
  for (const Case& c : cases) {
    LightPieces p;
    render::AddLitFaces(p, Primitive::Box, kFloor, c.eye, c.twoSided, {PieceLight{{0, 2, 0}, 3}});
    int faces = 0;
    for (glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                        glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
      float area = 0;
      for (const LightPieces::Part& part : p.parts) area += AreaFacing(p, part, n);
      if (area > 0) {
        ++faces;
        EXPECT_NEAR(area, 1.0f, 1e-5f) << c.what;
      }
    }
    EXPECT_EQ(faces, c.faces) << c.what;
  }
}

TEST(LightPieces, PiecesOutOfSightAreLeftOut) {
  // Something hides all that lies west of x = -2 m in the world: the corner lamp's
  // piece, cut at -2, goes with it, and the rest of the top stays whole.
  LightPieces p;
  render::AddLitFaces(p, Primitive::Box, kFloor, kEye, false,
                      {PieceLight{{-4, 1, -4}, 2}, PieceLight{{0, 2, 0}, 20}},
                      [](const glm::vec3 corners[4]) {
                        for (int k = 0; k < 4; ++k)
                          if (corners[k].x > -2 + 1e-4f) return false;
                        return true;
                      });
  float top = 0;
  for (const LightPieces::Part& part : p.parts) {
    EXPECT_FALSE(part.lights & 1u) << "the corner lamp's piece is out of sight";
    top += AreaFacing(p, part, {0, 1, 0});
  }
  EXPECT_NEAR(top, 0.7f, 1e-5f) << "x from -2 to 5 of the floor's 10 m";
}

TEST(LightPieces, ALampOutOfRangeOfAFaceLightsNoneOfIt) {
  // 3 m over the floor with a range of 2: the top is out of its reach.
  LightPieces p;
  render::AddLitFaces(p, Primitive::Box, kFloor, kEye, false, {PieceLight{{0, 3, 0}, 2}});
  ASSERT_EQ(p.parts.size(), 1u);
  EXPECT_EQ(p.parts[0].lights, 0u);
  EXPECT_EQ(p.parts[0].count, 6u) << "one piece: nothing to cut for";
}

}  // namespace
}  // namespace fp::test
