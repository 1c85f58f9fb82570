/*
 * Keeps a Detour navigation mesh over the physics world's static solids and answers nearest-point
 * and path queries on it. Each query first calls Update, which returns at once while the world's
 * change count stands still, builds the whole mesh the first time, and later rebuilds only the
 * tiles near solids that appeared, moved or went. The solids the tiles were built from are kept in
 * Mesh, keyed by serial, and compared with the current ones to find those tiles. The tile grid is
 * laid out once by Build and stays until Clear replaces the Mesh.
 */
#include "engine/navigation/navigation.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/navigation/navigation_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "platform/navigation.h"

namespace fp::engine {

namespace {

// Levels past this many cells are voxelised coarser, so a huge ground plane cannot
// stall the load (about 40 ms of building on the bench machine).
constexpr double kMostCells = 1.5e6;
// Detour packs tile and polygon numbers into 22 bits of a polygon reference.
constexpr int kRefBits = 22;
// A path through more polygons is cut to its first 256, and FindPath then reports that it does not
// reach the goal.
constexpr int kMostPathPolygons = 256;
// A path with more corners is returned only up to this many.
constexpr int kMostCorners = 64;
// Size of Detour's search node pool; a search that runs out gives a partial path toward the goal.
constexpr int kSearchNodes = 2048;
// How far above and below the asked point a query looks for the mesh, scene units:
// the walkable surface lies at the feet, the asked point is often a body's centre.
constexpr float kQueryHeight = 2.0f;
// Half the width of the search box around an asked point, and also how far from the goal a path
// may end and still count as reaching it.
constexpr float kQueryReach = 1.0f;

// Takes the solid's bounding box, used to find the tiles it touches, and a key that tells whether
// it has moved enough to matter.
Navigation::Mesh::Solid SolidOf(const PhysicsWorld::StaticSolid& s, float cellSize) {
  Navigation::Mesh::Solid out;
  out.corners = s.corners;
  out.low = out.high = s.corners[0];
  // Corners are rounded to half cells, so tiny movements do not rebuild tiles. With cells of 0.2,
  // a corner at 1.23 has key 12 and keeps it at 1.24, but gets 13 at 1.26.
  const float half = 0.5f * cellSize;
  for (int i = 0; i < 8; ++i) {
    out.low = glm::min(out.low, s.corners[i]);
    out.high = glm::max(out.high, s.corners[i]);
    for (int axis = 0; axis < 3; ++axis)
      out.key[i * 3 + axis] = static_cast<int>(std::lround(s.corners[i][axis] / half));
  }
  return out;
}

// The number of bits that can count `n` things: 1 gives 0, 5 gives 3, 64 gives 6.
int Log2Ceil(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

// Detour takes points as three floats in a row, so this relies on x, y and z lying next to each
// other in Vec3.
const float* Ptr(const Vec3& v) { return &v.x; }

}  // namespace

// The query refers to the mesh, so it goes first. Both calls accept null, which covers a Mesh that
// was never built.
Navigation::Mesh::~Mesh() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(nav);
}

Navigation::Navigation(const World& world, PhysicsWorld& physics, NavigationSettings settings)
    : world_(world), physics_(physics), settings_(settings), mesh_(std::make_unique<Mesh>()) {}

Navigation::~Navigation() = default;

void Navigation::Clear() { mesh_ = std::make_unique<Mesh>(); }

const Navigation::Stats& Navigation::stats() const { return mesh_->stats; }

void Navigation::Update() {
  Mesh& m = *mesh_;
  if (m.built && m.seenChanges == world_.changes()) return;
  m.seenChanges = world_.changes();
  const std::vector<PhysicsWorld::StaticSolid> now = physics_.StaticSolids();
  if (!m.built) {
    Build(now);
    return;
  }
  // Tiles under the old and the new place of whatever changed are built again.
  std::vector<char> dirty(static_cast<std::size_t>(m.tilesX * m.tilesZ), 0);
  // Marks the tiles under a solid's box and one more on each side, since a solid near an edge also
  // matters to the neighbour. With tiles of 10 and a box from 23 to 31 past the origin, tiles 2 to
  // 3 widen to 1 to 4. The result is clamped to the grid.
  auto mark = [&](const Mesh::Solid& s) {
    const int x0 =
        std::max(0, static_cast<int>(std::floor((s.low.x - m.origin.x) / m.tileSize)) - 1);
    const int z0 =
        std::max(0, static_cast<int>(std::floor((s.low.z - m.origin.z) / m.tileSize)) - 1);
    const int x1 = std::min(m.tilesX - 1,
                            static_cast<int>(std::floor((s.high.x - m.origin.x) / m.tileSize)) + 1);
    const int z1 = std::min(m.tilesZ - 1,
                            static_cast<int>(std::floor((s.high.z - m.origin.z) / m.tileSize)) + 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) dirty[static_cast<std::size_t>(z * m.tilesX + x)] = 1;
  };
  std::map<std::uint64_t, Mesh::Solid> next;
  bool changed = false;
  for (const auto& s : now) {
    Mesh::Solid solid = SolidOf(s, m.cellSize);
    auto old = m.solids.find(s.serial);
    if (old == m.solids.end() || old->second.key != solid.key) {
      // The old place must lose the solid as well as the new place gain it.
      if (old != m.solids.end()) mark(old->second);
      mark(solid);
      changed = true;
      next.emplace(s.serial, solid);
    } else {
      next.emplace(s.serial, old->second);  // keeps the corners the tiles were built from
    }
  }
  for (const auto& [serial, solid] : m.solids)
    if (!next.count(serial)) {
      mark(solid);
      changed = true;
    }
  // Must come before the rebuild, because BuildTile gets its solids through `m`.
  m.solids.swap(next);
  if (!changed) return;
  for (int z = 0; z < m.tilesZ; ++z)
    for (int x = 0; x < m.tilesX; ++x)
      if (dirty[static_cast<std::size_t>(z * m.tilesX + x)]) BuildTile(m, settings_, x, z);
  CountPolygons();
}

void Navigation::Build(const std::vector<PhysicsWorld::StaticSolid>& now) {
  Mesh& m = *mesh_;
  m.built = true;
  if (now.empty()) return;
  m.cellSize = settings_.cellSize;
  for (const auto& s : now) m.solids.emplace(s.serial, SolidOf(s, m.cellSize));
  Vec3 low = m.solids.begin()->second.low, high = m.solids.begin()->second.high;
  for (const auto& [serial, s] : m.solids) {
    low = glm::min(low, s.low);
    high = glm::max(high, s.high);
  }
  const double area = double(high.x - low.x) * double(high.z - low.z);
  const double cells = area / (double(m.cellSize) * m.cellSize);
  if (cells > kMostCells) {
    // Picks the cell size that gives just kMostCells. A 1000 by 1000 ground with cells of 0.2
    // would need 25 million, so cells grow to about 0.82. Keys are measured in cells and are
    // therefore computed again; otherwise the next Update would take every solid for moved.
    m.cellSize = static_cast<float>(std::sqrt(area / kMostCells));
    for (auto& [serial, s] : m.solids) s = SolidOf({serial, s.corners}, m.cellSize);
  }
  m.tileSize = static_cast<float>(settings_.tileCells) * m.cellSize;
  // The volume reaches 1 unit below the lowest solid, and above the highest it leaves room for an
  // agent standing there.
  m.origin = Vec3(low.x, low.y - 1.0f, low.z);
  m.top = high.y + settings_.agentHeight + 1.0f;
  m.tilesX = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / m.tileSize)));
  m.tilesZ = std::max(1, static_cast<int>(std::ceil((high.z - low.z) / m.tileSize)));
  m.stats.tiles = m.tilesX * m.tilesZ;

  // Tiles and polygons share the 22 bits. 50 tiles take 6 bits, which leaves 16, or 65536 polygons
  // a tile; at the cap of 14 bits there are 16384 tiles of 256 polygons.
  const int tileBits = std::min(Log2Ceil(m.stats.tiles), 14);
  dtNavMeshParams params{};
  dtVcopy(params.orig, Ptr(m.origin));
  params.tileWidth = m.tileSize;
  params.tileHeight = m.tileSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (kRefBits - tileBits);
  m.nav = dtAllocNavMesh();
  m.query = dtAllocNavMeshQuery();
  if (!m.nav || !m.query || dtStatusFailed(m.nav->init(&params)) ||
      dtStatusFailed(m.query->init(m.nav, kSearchNodes))) {
    m.stats.tiles = 0;
    return;
  }
  for (int z = 0; z < m.tilesZ; ++z)
    for (int x = 0; x < m.tilesX; ++x) BuildTile(m, settings_, x, z);
  CountPolygons();
}

void Navigation::CountPolygons() {
  Mesh& m = *mesh_;
  m.stats.polygons = 0;
  const dtNavMesh& nav = *m.nav;
  // The slots are rounded up to a power of two, so some stay empty; those have no header.
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = nav.getTile(i); tile && tile->header)
      m.stats.polygons += tile->header->polyCount;
}

bool Navigation::NearestPoint(Vec3 p, float reach, Vec3* onMesh) {
  Update();
  Mesh& m = *mesh_;
  if (!m.query) return false;
  // Half sizes of a box, not a radius: a reach of 1.5 searches 3 units across and 6 high.
  const Vec3 extents(reach, 2.0f * reach, reach);
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  Vec3 nearest;
  // Detour reports success with a zero reference when the box holds no polygon, so both are
  // checked.
  if (dtStatusFailed(m.query->findNearestPoly(Ptr(p), Ptr(extents), &filter, &ref, &nearest.x)) ||
      !ref)
    return false;
  if (onMesh) *onMesh = nearest;
  return true;
}

// Returns false only when there is no mesh or `from` is not near it. Otherwise it returns true
// with at least the start in `corners`, even if the goal cannot be reached; `reaches` tells the
// difference. Both outputs may be null.
bool Navigation::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners, bool* reaches) {
  Update();
  if (reaches) *reaches = false;
  if (corners) corners->clear();
  Mesh& m = *mesh_;
  if (!m.query) return false;
  const Vec3 extents(kQueryReach, kQueryHeight, kQueryReach);
  dtQueryFilter filter;
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  if (dtStatusFailed(
          m.query->findNearestPoly(Ptr(from), Ptr(extents), &filter, &startRef, &start.x)) ||
      !startRef)
    return false;
  // A goal off the mesh (a player on a crate) is walked toward as near as it goes.
  const Vec3 wide(4.0f * kQueryReach, 2.0f * kQueryHeight, 4.0f * kQueryReach);
  if (dtStatusFailed(m.query->findNearestPoly(Ptr(to), Ptr(extents), &filter, &endRef, &end.x)) ||
      !endRef) {
    if (dtStatusFailed(m.query->findNearestPoly(Ptr(to), Ptr(wide), &filter, &endRef, &end.x)) ||
        !endRef) {
      if (corners) corners->push_back(start);
      return true;
    }
  }
  dtPolyRef path[kMostPathPolygons];
  int count = 0;
  const dtStatus status = m.query->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter, path,
                                            &count, kMostPathPolygons);
  if (dtStatusFailed(status) || count == 0) {
    if (corners) corners->push_back(start);
    return true;
  }
  // A search that stops early still succeeds, ending at the polygon nearest the goal.
  const bool whole = path[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  // Moves the end onto the last polygon reached, so that the straight path stays inside the
  // polygons found.
  if (!whole) m.query->closestPointOnPoly(path[count - 1], Ptr(end), &end.x, nullptr);
  if (reaches) {
    // Height is left out, so a goal above the mesh can still be reached. An end 0.6 and 0.7 away
    // counts (0.85 against 1), but one found 3 units off by the wide search does not.
    const float dx = end.x - to.x, dz = end.z - to.z;
    *reaches = whole && dx * dx + dz * dz <= kQueryReach * kQueryReach;
  }
  if (!corners) return true;
  float points[kMostCorners * 3];
  int pointCount = 0;
  m.query->findStraightPath(Ptr(start), Ptr(end), path, count, points, nullptr, nullptr,
                            &pointCount, kMostCorners);
  for (int i = 0; i < pointCount; ++i)
    corners->emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  // Keeps the promise of at least one corner when no straight path comes back.
  if (corners->empty()) corners->push_back(start);
  return true;
}

}  // namespace fp::engine
