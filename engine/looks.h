#pragma once
// How scene objects look, as a front end draws them: a mesh renderer's colours after
// its build material, and the loaded scene's ambient light and sky.
#include "engine/build.h"
#include "platform/render.h"

namespace fp::engine {

struct SurfaceLook {
  Color color;
  Color emission;
};

/// The renderer's own colours, or those of the build material it names. A material
/// the build does not list leaves the renderer's colours standing.
inline SurfaceLook LookOf(const Build& build, const MeshRenderer& renderer) {
  if (auto m = build.materials.find(renderer.material().name); m != build.materials.end())
    return {m->second.color, m->second.emission};
  return {renderer.color, renderer.emission};
}

}  // namespace fp::engine
