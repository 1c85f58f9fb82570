// The platform's navigation calls, answered by the running engine's navigation (the
// Recast/Detour one, or the browser build's stand-in without a mesh).
#include "engine/engine.h"
#include "engine/navigation/navigation.h"
#include "platform/navigation.h"

namespace fp::Navigation {

bool FindPath(Vec3 from, Vec3 to, Path* path) {
  return engine::Engine::Current().navigation().FindPath(from, to, &path->corners, &path->reaches);
}

bool NearestPoint(Vec3 near, float reach, Vec3* onMesh) {
  return engine::Engine::Current().navigation().NearestPoint(near, reach, onMesh);
}

}  // namespace fp::Navigation
