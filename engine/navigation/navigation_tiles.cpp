// One tile of the navigation mesh, from the static solids that reach into it: their
// boxes are voxelised, the walkable tops kept where an agent fits, eroded by its
// radius, cut into regions and polygons, and handed to Detour.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

#include "engine/navigation/navigation_mesh.h"

namespace fp::engine {

namespace {

// The twelve triangles of a box, by corner index (bit 0: +x, bit 1: +y, bit 2: +z).
constexpr int kBoxTriangles[12][3] = {
    {0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5},  // -z, +z
    {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},  // -y, +y
    {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3},  // -x, +x
};
// Walkable polygons carry this flag; the query filter asks for it.
constexpr unsigned short kWalkFlag = 1;

// The tile's boxes as one soup of triangles in the layout Recast reads: three floats to a vertex,
// three vertex indices to a triangle. AddBox leaves areas empty; BuildTile sizes it once the
// number of triangles is known.
struct Triangles {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;

  void AddBox(const Navigation::Mesh::Solid& box) {
    // Box triangles count corners from 0, so they are shifted by the corners already stored. With
    // two boxes in, verts holds 48 floats and the third box starts at vertex 16.
    const int first = static_cast<int>(verts.size() / 3);
    Vec3 centre(0.0f);
    for (const Vec3& c : box.corners) {
      verts.insert(verts.end(), {c.x, c.y, c.z});
      centre += c * 0.125f;
    }
    for (const auto& t : kBoxTriangles) {
      // Recast reads a triangle as facing the way its winding turns; wind every face
      // outward, whatever mirroring the box's corners went through.
      const Vec3 a = box.corners[t[0]], b = box.corners[t[1]], c = box.corners[t[2]];
      // The cross product is the normal the table's winding gives, and the other vector runs from
      // the box's centre to the middle of the face. A negative product means the winding turns
      // inward, and swapping the last two indices turns it round. Without this the top of a
      // mirrored box would face down and never be marked walkable.
      const bool outward = glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) >= 0;
      tris.insert(tris.end(),
                  {first + t[0], first + (outward ? t[1] : t[2]), first + (outward ? t[2] : t[1])});
    }
  }
};

// Lets unique_ptr give Recast's objects back through Recast's own free functions, so BuildTile can
// return at any step without leaking the earlier ones.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;

/// Whether the solid is a box standing square to the axes.
bool Square(const Navigation::Mesh::Solid& b) {
  // Each corner must lie on the low or high bound along all three axes. A box given a quarter turn
  // passes; one turned by 45 degrees has corners halfway between its bounds and fails.
  constexpr float kSlack = 1e-4f;
  for (const Vec3& c : b.corners)
    for (int axis = 0; axis < 3; ++axis)
      if (std::abs(c[axis] - b.low[axis]) > kSlack && std::abs(c[axis] - b.high[axis]) > kSlack)
        return false;
  return true;
}

// Places a set of polygons at a tile's corner and gives it to Detour. The vertices are counted in
// cells from the lower bound, so the same arrays serve any plain tile and only the bounds and tile
// numbers differ.
bool AddTileData(Navigation::Mesh& mesh, const NavigationSettings& s,
                 const Navigation::Mesh::PlainTile& t, Vec3 corner, int x, int z) {
  dtNavMeshCreateParams params{};
  params.verts = t.verts.data();
  params.vertCount = t.vertCount;
  params.polys = t.polys.data();
  params.polyAreas = t.areas.data();
  params.polyFlags = t.flags.data();
  params.polyCount = t.polyCount;
  params.nvp = t.nvp;
  // No height detail: box tops are flat, so Detour's own triangles of each polygon
  // carry its height well enough.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  params.tileX = x;
  // Detour calls the second axis of its grid y; here it is the world's z. DropTile looks tiles up
  // by the same pair and layer 0.
  params.tileY = z;
  params.tileLayer = 0;
  const Vec3 low = corner + t.low, high = corner + t.high;
  rcVcopy(params.bmin, &low.x);
  rcVcopy(params.bmax, &high.x);
  params.cs = mesh.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  // With DT_TILE_FREE_DATA the mesh owns the data once the tile is in and frees it on removal.
  // When addTile fails ownership stays here, hence the dtFree.
  if (dtStatusFailed(mesh.nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    return false;
  }
  return true;
}

void DropTile(Navigation::Mesh& mesh, int x, int z) {
  if (dtTileRef ref = mesh.nav->getTileRefAt(x, z, 0)) mesh.nav->removeTile(ref, nullptr, nullptr);
}

}  // namespace

bool BuildTile(Navigation::Mesh& mesh, const NavigationSettings& s, int x, int z) {
  // The old tile goes first because Detour refuses a second one at the same place and layer. Each
  // early return below therefore leaves the place empty, whether it reports success or failure.
  DropTile(mesh, x, z);
  ++mesh.stats.tileBuilds;

  rcConfig cfg{};
  cfg.cs = mesh.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so voxels never grant an agent more than the
  // settings do. With cells 0.2 wide and 0.1 high, a radius of 0.4 is 2 cells and a climb of 0.35
  // is 3 cells, or 0.3 units.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells, not scene units: at 0.2 a cell, 64 cells are 2.56 square units. Smaller
  // islands are dropped unless they reach the tile's border, since they may go on next door.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileCells;
  // Voxels past the tile's edge let erosion see walls in the next tile, so that neighbours meet in
  // matching edges. A radius of 2 cells gives a border of 5 and a grid 32 + 10 = 42 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  const Vec3 corner(mesh.origin.x + static_cast<float>(x) * mesh.tileSize, mesh.origin.y,
                    mesh.origin.z + static_cast<float>(z) * mesh.tileSize);
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = corner.x - border;
  cfg.bmin[1] = corner.y;
  cfg.bmin[2] = corner.z - border;
  cfg.bmax[0] = corner.x + mesh.tileSize + border;
  cfg.bmax[1] = mesh.top;
  cfg.bmax[2] = corner.z + mesh.tileSize + border;

  Triangles geometry;
  const Navigation::Mesh::Solid* only = nullptr;
  int touching = 0;
  for (const auto& [serial, solid] : mesh.solids)
    if (solid.high.x >= cfg.bmin[0] && solid.low.x <= cfg.bmax[0] && solid.high.z >= cfg.bmin[2] &&
        solid.low.z <= cfg.bmax[2]) {
      geometry.AddBox(solid);
      only = &solid;
      ++touching;
    }
  if (geometry.tris.empty()) return true;

  std::pair<long, long> plainKey{0, 0};
  // One upright box reaching past the border on all sides leaves no wall or ledge in the grid, so
  // the polygons depend on its heights alone. Tops at 0.48 and 0.52 with 0.1 cells both round to 5
  // and share an entry.
  const bool plain = touching == 1 && Square(*only) && only->low.x <= cfg.bmin[0] &&
                     only->high.x >= cfg.bmax[0] && only->low.z <= cfg.bmin[2] &&
                     only->high.z >= cfg.bmax[2];
  if (plain) {
    plainKey = {std::lround(only->high.y / cfg.ch), std::lround(only->low.y / cfg.ch)};
    auto known = mesh.plainTiles.find(plainKey);
    if (known != mesh.plainTiles.end()) return AddTileData(mesh, s, known->second, corner, x, z);
  }

  rcContext ctx(false);
  const int vertCount = static_cast<int>(geometry.verts.size() / 3);
  const int triCount = static_cast<int>(geometry.tris.size() / 3);
  // Zero is Recast's unwalkable area. The marking below only sets triangles gentle enough to walk
  // on and leaves the rest as they are.
  geometry.areas.assign(triCount, 0);
  Heightfield solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), vertCount,
                          geometry.tris.data(), triCount, geometry.areas.data());
  if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), vertCount, geometry.tris.data(),
                            geometry.areas.data(), triCount, *solid, cfg.walkableClimb))
    return false;
  // The order matters: this filter can make spans walkable, such as a low kerb, while the next two
  // only take walkable spans away at ledges and under low ceilings.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return false;
  solid.reset();
  // Detour moves a point, not a body. Shrinking the ground by the radius here is what keeps that
  // point clear of walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return false;
  // Monotone regions: no distance field, a few times faster than watershed, and the
  // long thin polygons it can give matter little to enemies that walk corner to corner.
  if (!rcBuildRegionsMonotone(&ctx, *compact, cfg.borderSize, cfg.minRegionArea,
                              cfg.mergeRegionArea))
    return false;

  Contours contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return false;
  // Nothing walkable is a good result, not a failure: the tile stays empty.
  if (contours->nconts == 0) return true;
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
  if (polys->npolys == 0) return true;

  Navigation::Mesh::PlainTile tile;
  tile.vertCount = polys->nverts;
  tile.polyCount = polys->npolys;
  tile.nvp = polys->nvp;
  tile.verts.assign(polys->verts, polys->verts + 3 * polys->nverts);
  // Each polygon takes two runs of nvp entries, its vertices and then its neighbours. Everything
  // is copied because polys is freed on return, while a plain tile's arrays live on in the mesh.
  tile.polys.assign(polys->polys, polys->polys + 2 * polys->nvp * polys->npolys);
  tile.areas.assign(polys->areas, polys->areas + polys->npolys);
  tile.flags.resize(static_cast<std::size_t>(polys->npolys));
  for (int i = 0; i < polys->npolys; ++i)
    tile.flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  // Kept relative to the corner so that AddTileData can add another tile's corner to it.
  tile.low = Vec3(polys->bmin[0], polys->bmin[1], polys->bmin[2]) - corner;
  tile.high = Vec3(polys->bmax[0], polys->bmax[1], polys->bmax[2]) - corner;
  const bool added = AddTileData(mesh, s, tile, corner, x, z);
  // Stored only after AddTileData has read the arrays, since the move empties them.
  if (plain) mesh.plainTiles.emplace(plainKey, std::move(tile));
  return added;
}

}  // namespace fp::engine
