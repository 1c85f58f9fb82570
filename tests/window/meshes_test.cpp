// The closed primitives are drawn with their back faces culled, so every triangle of
// them must be wound counter-clockwise seen from outside, or a face goes missing.
#include "window/render/meshes.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace fp::test {
namespace {

TEST(Meshes, ClosedPrimitivesAreWoundOutward) {
  // A plane is drawn from both sides and has no outside.
  for (Primitive mesh :
       {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder}) {
    SCOPED_TRACE(int(mesh));
    const std::vector<float> v = render::PrimitiveVertices(mesh);
    ASSERT_EQ(v.size() % 18, 0u);
    int inward = 0, degenerate = 0;
    for (std::size_t t = 0; t < v.size(); t += 18) {
      auto at = [&](int k) { return glm::vec3(v[t + k * 6], v[t + k * 6 + 1], v[t + k * 6 + 2]); };
      const glm::vec3 normal(v[t + 3] + v[t + 9] + v[t + 15], v[t + 4] + v[t + 10] + v[t + 16],
                             v[t + 5] + v[t + 11] + v[t + 17]);
      const glm::vec3 facing = glm::cross(at(1) - at(0), at(2) - at(0));
      if (glm::length(facing) < 1e-7f)
        ++degenerate;  // a pole of a sphere: nothing to draw either way
      else if (glm::dot(facing, normal) <= 0)
        ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_LT(degenerate * 18, int(v.size()));
  }
}

}  // namespace
}  // namespace fp::test
