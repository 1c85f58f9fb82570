#pragma once
// Objects wholly hidden behind one large wall are not drawn at all. A software
// rasteriser pays for every pixel of what lies behind a wall even when none of it
// shows: the rooms behind the one the player stands in, the furniture of a house seen
// from its yard. The test is exact: an object counts as hidden only if its whole box
// lies behind the face of one opaque box and inside that face's outline as the eye
// sees it, so nothing that could show a pixel is left out.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render_view.h"

namespace fp::render {

/// The space hidden by one face of a box: behind its plane and inside the four planes
/// through the eye and the face's edges. Each plane keeps the points p with
/// dot(xyz, p) + w >= 0.
struct Occluder {
  glm::vec4 planes[5];
  std::size_t item;  ///< the box the face belongs to, which hides nothing of itself
};

/// Half the height of the unit shape a primitive is drawn from: capsules and cylinders
/// are two units tall, the others fit in the unit box.
inline float HalfHeight(Primitive mesh) {
  return mesh == Primitive::Capsule || mesh == Primitive::Cylinder ? 1.0f : 0.5f;
}

/// The corners of the box an item of the render view is drawn within.
void ItemCorners(const engine::DrawItem& item, glm::vec3 corners[8]);

/// The faces the eye sees of the boxes among `items`, the largest on screen first, at
/// most `count` of them. A face reaching nearer than `nearClip` along `forward` (where
/// the eye looks) hides nothing: its near part is clipped away.
std::vector<Occluder> FindOccluders(const std::vector<engine::DrawItem>& items, glm::vec3 eye,
                                    glm::vec3 forward, float nearClip, std::size_t count);

/// Whether item `index` lies wholly in the space one of `occluders` hides.
bool Hidden(const std::vector<Occluder>& occluders, const std::vector<engine::DrawItem>& items,
            std::size_t index);

/// Whether the shape spanned by `count` points of item `self` (any part of it: the hidden
/// space is convex, so what spans points inside it lies inside it) is wholly hidden by
/// one of `occluders` other than the item's own faces.
bool HiddenPoints(const std::vector<Occluder>& occluders, const glm::vec3* points,
                  std::size_t count, std::size_t self);

}  // namespace fp::render
