#pragma once
// Where enemies can walk: the level's navigation mesh, voxelised with Recast from the
// static solid colliders and searched with Detour. The mesh is cut in square tiles;
// when a static collider moves, appears or goes away (a door swinging shut, an end-door
// board falling), the tiles under its old and new place are built again before the
// next question, so a closed door blocks and an opened one lets enemies through.
// The same scene always gives the same mesh and the same paths.
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "platform/maths.h"

namespace fp::engine {

class World;

struct NavigationSettings {
  float cellSize = 0.2f;     ///< horizontal voxel size, scene units
  float cellHeight = 0.1f;   ///< vertical voxel size, scene units
  float agentRadius = 0.4f;  ///< kept clear of walls, scene units
  float agentHeight = 1.8f;  ///< headroom needed, scene units
  float agentClimb = 0.35f;  ///< highest step walked up, scene units
  float maxSlope = 45.0f;    ///< steepest walkable ground, degrees
  int tileCells = 32;        ///< cells along a tile's side
};

class Navigation {
 public:
  Navigation(const World& world, PhysicsWorld& physics, NavigationSettings settings = {});
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  /// The scene is being replaced: the next question builds the mesh anew.
  void Clear();
  /// Builds the mesh on first use; afterwards builds again the tiles whose static
  /// colliders changed. Cheap when nothing did.
  void Update();

  /// Corner points of a walk from `from` toward `to` (the first is `from` on the mesh).
  /// False when `from` is off the mesh. `reaches` tells whether the walk ends at `to`;
  /// when it does not, it ends at the nearest point the walkable ground allows.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners, bool* reaches);
  /// The point of the mesh nearest to `p` within `reach` (horizontally; twice that up
  /// and down), if any.
  bool NearestPoint(Vec3 p, float reach, Vec3* onMesh);

  struct Stats {
    int tiles = 0;       ///< tiles of the grid
    int tileBuilds = 0;  ///< tiles built since the scene loaded (first build included)
    int polygons = 0;    ///< walkable polygons now in the mesh
  };
  const Stats& stats() const;
  const NavigationSettings& settings() const { return settings_; }

  struct Mesh;  // navigation_mesh.cpp

 private:
  void Build(const std::vector<PhysicsWorld::StaticSolid>& solids);
  void CountPolygons();

  const World& world_;
  PhysicsWorld& physics_;
  NavigationSettings settings_;
  std::unique_ptr<Mesh> mesh_;
};

}  // namespace fp::engine
