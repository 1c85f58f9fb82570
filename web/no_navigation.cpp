// The navigation of a browser build made without Recast/Detour (their source could not
// be fetched when the wasm libraries were built; scripts/web-libs.sh says so). Every
// level is then one without a mesh: enemies walk straight at the player, as they do
// natively on a level with no ground colliders. The build prints a warning, and the
// browser tests name the scripts whose traces differ because of it.
#include <cstdio>

#include "engine/engine.h"
#include "engine/navigation/navigation.h"
#include "platform/navigation.h"

namespace fp::engine {

struct Navigation::Mesh {
  Stats stats;
};

Navigation::Navigation(const World& world, PhysicsWorld& physics, NavigationSettings settings)
    : world_(world), physics_(physics), settings_(settings), mesh_(std::make_unique<Mesh>()) {}
Navigation::~Navigation() = default;

void Navigation::Clear() { mesh_ = std::make_unique<Mesh>(); }
void Navigation::Update() {}
const Navigation::Stats& Navigation::stats() const { return mesh_->stats; }
bool Navigation::FindPath(Vec3, Vec3, std::vector<Vec3>*, bool*) { return false; }
bool Navigation::NearestPoint(Vec3, float, Vec3*) { return false; }

}  // namespace fp::engine
