#pragma once
// The unit primitives scene objects are drawn with, as triangle lists of
// (position, normal) vertices. Sizes as in the render view: box 1x1x1 centred,
// sphere diameter 1, capsule and cylinder diameter 1 and height 2 along y, plane 1x1
// in xz facing +y.
#include <vector>

#include "engine/render_view.h"

namespace fp::render {

/// Six floats per vertex: position xyz, normal xyz.
std::vector<float> PrimitiveVertices(Primitive mesh);

}  // namespace fp::render
