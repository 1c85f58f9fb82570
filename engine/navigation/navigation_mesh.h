#pragma once
// Inside the navigation: the Detour mesh and query, the tile grid laid over the level
// when it was first built, and the static solids each tile was last built from.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/navigation/navigation.h"

namespace fp::engine {

struct Navigation::Mesh {
  ~Mesh();

  /// One static solid as the mesh last saw it.
  struct Solid {
    std::array<Vec3, 8> corners;
    Vec3 low{0.0f}, high{0.0f};  ///< world bounds
    std::array<int, 24> key{};   ///< corners in half cells: a smaller move changes nothing
  };

  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  bool built = false;
  std::uint64_t seenChanges = ~std::uint64_t{0};

  // The tile grid, fixed at the first build.
  Vec3 origin{0.0f};  ///< low corner of tile (0, 0); y is the lowest point of the level
  float top = 0;      ///< highest point voxelised
  float cellSize = 0;
  float tileSize = 0;  ///< scene units along a tile's side
  int tilesX = 0, tilesZ = 0;

  std::map<std::uint64_t, Solid> solids;  ///< by joining order of the collider

  /// The polygons of a tile that lies wholly on the top of one level box and meets
  /// nothing else: the same for every such tile on that ground, so Recast makes them
  /// once and the others are copies placed at their own corner. Keyed by the ground's
  /// top and bottom in cells.
  struct PlainTile {
    std::vector<unsigned short> verts, polys, flags;
    std::vector<unsigned char> areas;
    int vertCount = 0, polyCount = 0, nvp = 0;
    Vec3 low{0.0f}, high{0.0f};  ///< the polygons' bounds from the tile's own low corner
  };
  std::map<std::pair<long, long>, PlainTile> plainTiles;
  Stats stats;
};

/// Builds (or clears) tile (x, z) from the solids; false when Recast ran out of memory.
bool BuildTile(Navigation::Mesh& mesh, const NavigationSettings& s, int x, int z);

}  // namespace fp::engine
