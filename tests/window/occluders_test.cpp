// An object is left out of the picture only when a wall hides all of it: one that
// shows a corner past the wall's edge, stands before it or lies flat on it must still be
// drawn, or it vanishes from where the player can see it.
#include "window/render/occluders.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace fp::test {
namespace {

engine::DrawItem Box(glm::vec3 at, glm::vec3 size, Primitive mesh = Primitive::Box) {
  engine::DrawItem item;
  item.mesh = mesh;
  item.world = glm::scale(glm::translate(glm::mat4(1), at), size);
  return item;
}

TEST(Occluders, OnlyWhatAWallHidesWhollyIsHidden) {
  // The eye at the origin looking along +z at a wall 6 m wide and 3 m high, 5 m away.
  const glm::vec3 eye(0), forward(0, 0, 1);
  struct Case {
    const char* what;
    engine::DrawItem item;
    bool hidden;
  } cases[] = {
      {"a crate behind the wall", Box({1, 0, 8}, {1, 1, 1}), true},
      {"a pillar behind it, a capsule two units tall",
       Box({0, 0, 9}, {0.5f, 0.5f, 0.5f}, Primitive::Capsule), true},
      {"a crate behind it showing past its edge", Box({4.2f, 0, 8}, {1, 1, 1}), false},
      {"a crate before the wall", Box({0, 0, 3}, {1, 1, 1}), false},
      {"a poster flat on its face", Box({2, 0, 4.9f}, {1, 1, 0}), false},
      {"a tower rising above it far behind", Box({0, 0, 30}, {2, 20, 2}), false},
  };
  std::vector<engine::DrawItem> items{Box({0, 0, 5}, {6, 3, 0.2f})};
  for (const Case& c : cases) items.push_back(c.item);
  const auto occluders = render::FindOccluders(items, eye, forward, 0.1f, 8);
  ASSERT_FALSE(occluders.empty());
  EXPECT_EQ(occluders[0].item, 0u) << "the wall's face is the largest on screen";
  EXPECT_FALSE(render::Hidden(occluders, items, 0)) << "the wall itself";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(render::Hidden(occluders, items, i + 1), cases[i].hidden) << cases[i].what;
}

TEST(Occluders, AWallCutByTheNearPlaneHidesNothing) {
  // The eye 5 cm before a wall whose face runs past it at the side: part of the face is
  // nearer than the near plane and is not drawn.
  std::vector<engine::DrawItem> items{Box({0, 0, 0.15f}, {6, 3, 0.2f}), Box({0, 0, 3}, {1, 1, 1})};
  const auto near = render::FindOccluders(items, {0, 0, 0}, {0, 0, 1}, 0.1f, 8);
  EXPECT_FALSE(render::Hidden(near, items, 1));
  // The same wall from 2 m hides the crate.
  const auto far = render::FindOccluders(items, {0, 0, -2}, {0, 0, 1}, 0.1f, 8);
  EXPECT_TRUE(render::Hidden(far, items, 1));
}

}  // namespace
}  // namespace fp::test
