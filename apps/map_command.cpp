#include "apps/map_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/looks.h"
#include "platform/platform.h"

namespace fp::app {

using engine::Engine;
using engine::LoadError;

namespace {

/// A top view rectangle in world units: x across, z along.
struct Area {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  static Area Of(Vec3 center, Vec3 size) {
    return {center.x - std::abs(size.x) / 2, center.z - std::abs(size.z) / 2,
            center.x + std::abs(size.x) / 2, center.z + std::abs(size.z) / 2};
  }
};

struct Dot {
  std::string id;
  float x, z;
  bool live;
};

struct Outline {
  std::string id;
  Area area;
  bool trigger, enabled;
};

/// A mesh seen from above: walls, floors and props drawn as filled shapes in their colour.
struct Shape {
  std::string id;
  Area area;
  Color color;
  float top;  ///< world height of its top, so that walls are drawn over the floors they stand on
  float bottom;
  bool round;
};

struct Wire {
  std::string id;
  Area area;
  Color color;
};

/// Names go into the picture as text and attributes: they are authored data and may
/// hold anything, so markup characters are escaped.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Rgb(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
  return fmt::format("rgb({},{},{})", byte(c.r), byte(c.g), byte(c.b));
}

/// Maps world x/z to page pixels: x to the right, z up the page.
class Page {
 public:
  static constexpr float kPad = 48;        ///< pixels around the drawing
  static constexpr float kHeader = 28;     ///< pixels for the title line
  static constexpr float kFit = 960;       ///< the larger side of the level fits in this
  static constexpr float kMinWidth = 640;  ///< room for the title line

  explicit Page(Area world) : world_(world) {
    const float w = std::max(world.maxX - world.minX, 1.0f);
    const float h = std::max(world.maxZ - world.minZ, 1.0f);
    scale_ = std::clamp(kFit / std::max(w, h), 4.0f, 80.0f);
    width_ = std::max(w * scale_ + 2 * kPad, kMinWidth);
    height_ = h * scale_ + 2 * kPad + kHeader;
  }
  float X(float x) const { return kPad + (x - world_.minX) * scale_; }
  float Y(float z) const { return kHeader + kPad + (world_.maxZ - z) * scale_; }
  float scale() const { return scale_; }
  float width() const { return width_; }
  float height() const { return height_; }
  const Area& world() const { return world_; }
  std::string Rect(const Area& a) const {
    return fmt::format("x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"", X(a.minX),
                       Y(a.maxZ), (a.maxX - a.minX) * scale_, (a.maxZ - a.minZ) * scale_);
  }

 private:
  Area world_;
  float scale_ = 1, width_ = 0, height_ = 0;
};

Area Extent(const std::vector<Dot>& dots, const std::vector<Outline>& outlines,
            const std::vector<Wire>& wires, const std::vector<Shape>& shapes) {
  bool any = false;
  Area e;
  auto take = [&](const Area& a) {
    if (!any) e = a;
    e = {std::min(e.minX, a.minX), std::min(e.minZ, a.minZ), std::max(e.maxX, a.maxX),
         std::max(e.maxZ, a.maxZ)};
    any = true;
  };
  for (const Dot& d : dots) take({d.x, d.z, d.x, d.z});
  for (const Outline& o : outlines) take(o.area);
  for (const Wire& w : wires) take(w.area);
  for (const Shape& s : shapes) take(s.area);
  if (!any) return {-1, -1, 1, 1};
  constexpr float kMargin = 1;  // world units left free around the level
  return {e.minX - kMargin, e.minZ - kMargin, e.maxX + kMargin, e.maxZ + kMargin};
}

/// Grid lines every 1, 2, 5, 10, 20, ... units: no closer than 32 pixels, and no more
/// than 100 across the level however far apart its objects stand.
float GridStep(const Page& page) {
  const Area& w = page.world();
  const float extent = std::max(w.maxX - w.minX, w.maxZ - w.minZ);
  float decade = 1;
  for (; decade < 1e30f; decade *= 10)
    for (float step : {decade, 2 * decade, 5 * decade})
      if (step * page.scale() >= 32 && extent / step <= 100) return step;
  return decade;
}

/// The grid values from `min` to `max`, in whole steps (counted, so that far-off
/// coordinates, where adding a step no longer changes a float, still end).
std::vector<float> GridValues(float min, float max, float step) {
  std::vector<float> out;
  if (!std::isfinite(min) || !std::isfinite(max)) return out;
  for (double i = std::ceil(min / step); i * step <= max && out.size() <= 200; ++i)
    out.push_back(static_cast<float>(i * step) + 0.0f);  // + 0 turns -0 into 0
  return out;
}

void DrawGrid(const Page& page, std::string& svg) {
  const float step = GridStep(page);
  const Area& w = page.world();
  const std::vector<float> xs = GridValues(w.minX, w.maxX, step);
  const std::vector<float> zs = GridValues(w.minZ, w.maxZ, step);
  svg += "<g class=\"grid\" stroke=\"#e4e4e4\" stroke-width=\"1\">\n";
  for (float x : xs)
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\"/>\n",
                       page.X(x), page.Y(w.maxZ), page.Y(w.minZ));
  for (float z : zs)
    svg += fmt::format("<line x1=\"{1:.1f}\" y1=\"{0:.1f}\" x2=\"{2:.1f}\" y2=\"{0:.1f}\"/>\n",
                       page.Y(z), page.X(w.minX), page.X(w.maxX));
  svg += "</g>\n<g class=\"grid-labels\" font-size=\"10\" fill=\"#999\">\n";
  for (float x : xs)
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">x {}</text>\n",
                       page.X(x), page.Y(w.minZ) + 14, x);
  for (float z : zs)
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">z {}</text>\n",
                       page.X(w.minX) - 4, page.Y(z) + 3, z);
  svg += "</g>\n";
}

/// Finds each name a place beside its dot where it covers no name placed before: to
/// the right first, then to the left, a line further down or up each time. Objects on
/// one spot (a floor and its lit twin, props stacked on a shelf) so stay readable.
/// Placed names are kept in a grid of cells one line high, so a try looks only at the
/// names in the cells it touches and a level of thousands of objects is labelled fast.
class LabelPlacer {
 public:
  struct Spot {
    float x, y;  ///< where the text is anchored, pixels
    bool leftOfDot;
  };

  Spot Place(float x, float y, std::size_t chars) {
    const float width = kCharWidth * static_cast<float>(std::max<std::size_t>(chars, 1));
    for (int line = 0; line <= kMaxLines; ++line)
      for (int direction : {1, -1}) {
        if (line == 0 && direction < 0) continue;
        const float top = y - 5 + static_cast<float>(direction * line) * kLine;
        for (bool left : {false, true}) {
          const Box box = left ? Box{x - 6 - width, x - 6, top} : Box{x + 6, x + 6 + width, top};
          if (!Taken(box)) {
            Keep(box);
            return {left ? box.x1 : box.x0, top, left};
          }
        }
      }
    // Crowded: it overlaps. It is not kept, so the cells hold only names that cover no
    // other and each try looks at a bounded number of them.
    return {x + 6, y - 5, false};
  }

 private:
  static constexpr float kLine = 12, kCharWidth = 6.2f;  // pixels, at font size 11
  static constexpr float kCell = 64;                     // pixels across a grid cell
  static constexpr int kMaxLines = 6;
  struct Box {
    float x0, x1, y;
  };
  static bool Covers(const Box& a, const Box& b) {
    return std::abs(a.y - b.y) < kLine && a.x0 < b.x1 && b.x0 < a.x1;
  }
  static long long Column(float x) { return static_cast<long long>(std::floor(x / kCell)); }
  static long long Row(float y) { return static_cast<long long>(std::floor(y / kLine)); }
  static long long Key(long long column, long long row) {
    return column * 1000003LL + row;  // pages are far smaller than a million cells across
  }
  bool Taken(const Box& box) const {
    for (long long row = Row(box.y) - 1; row <= Row(box.y) + 1; ++row)
      for (long long column = Column(box.x0); column <= Column(box.x1); ++column) {
        auto cell = cells_.find(Key(column, row));
        if (cell == cells_.end()) continue;
        for (std::size_t i : cell->second)
          if (Covers(boxes_[i], box)) return true;
      }
    return false;
  }
  void Keep(const Box& box) {
    boxes_.push_back(box);
    for (long long column = Column(box.x0); column <= Column(box.x1); ++column)
      cells_[Key(column, Row(box.y))].push_back(boxes_.size() - 1);
  }
  std::vector<Box> boxes_;
  std::unordered_map<long long, std::vector<std::size_t>> cells_;
};

std::string Svg(const std::string& scene, const std::vector<Dot>& dots,
                const std::vector<Outline>& outlines, const std::vector<Wire>& wires,
                std::vector<Shape> shapes) {
  const Page page(Extent(dots, outlines, wires, shapes));
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
      "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"sans-serif\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      "<text x=\"{2}\" y=\"20\" font-size=\"14\">{3} seen from above: x to the right, z up the "
      "page, grid every {4} units</text>\n",
      page.width(), page.height(), Page::kPad, Escape(scene), GridStep(page));
  std::stable_sort(shapes.begin(), shapes.end(),
                   [](const Shape& a, const Shape& b) { return a.top < b.top; });
  for (const Shape& s : shapes) {
    const Area& a = s.area;
    if (s.round)
      svg += fmt::format(
          "<ellipse class=\"mesh\" data-object=\"{}\" cx=\"{:.1f}\" cy=\"{:.1f}\" "
          "rx=\"{:.1f}\" ry=\"{:.1f}\" fill=\"{}\" fill-opacity=\"{:.3f}\"/>\n",
          Escape(s.id), page.X((a.minX + a.maxX) / 2), page.Y((a.minZ + a.maxZ) / 2),
          (a.maxX - a.minX) * page.scale() / 2, (a.maxZ - a.minZ) * page.scale() / 2, Rgb(s.color),
          Clamp01(s.color.a));
    else
      svg += fmt::format(
          "<rect class=\"mesh\" data-object=\"{}\" {} fill=\"{}\" fill-opacity=\"{:.3f}\"/>\n",
          Escape(s.id), page.Rect(a), Rgb(s.color), Clamp01(s.color.a));
  }
  DrawGrid(page, svg);
  for (const Outline& o : outlines)
    svg += fmt::format(
        "<rect class=\"collider{}\" data-object=\"{}\" {} fill=\"none\" stroke=\"#888\" "
        "stroke-width=\"1\"{}{}/>\n",
        o.trigger ? " trigger" : "", Escape(o.id), page.Rect(o.area),
        o.trigger ? " stroke-dasharray=\"4 3\"" : "", o.enabled ? "" : " stroke-opacity=\"0.35\"");
  for (const Wire& w : wires)
    svg += fmt::format(
        "<rect class=\"gizmo\" data-object=\"{}\" {} fill=\"none\" stroke=\"{}\" "
        "stroke-opacity=\"{:.3f}\" stroke-width=\"2\"/>\n",
        Escape(w.id), page.Rect(w.area), Rgb(w.color), Clamp01(w.color.a));
  LabelPlacer labels;
  for (const Dot& d : dots) {
    const float x = page.X(d.x), y = page.Y(d.z);
    const LabelPlacer::Spot at = labels.Place(x, y, d.id.size());
    svg += fmt::format(
        "<g class=\"object\" data-object=\"{0}\"><circle cx=\"{1:.1f}\" cy=\"{2:.1f}\" r=\"3.5\" "
        "fill=\"{3}\" stroke=\"#222\"/><text x=\"{4:.1f}\" y=\"{5:.1f}\" font-size=\"11\" "
        "fill=\"{6}\"{7}>{0}</text></g>\n",
        Escape(d.id), x, y, d.live ? "#222" : "white", at.x, at.y, d.live ? "#222" : "#888",
        at.leftOfDot ? " text-anchor=\"end\"" : "");
  }
  svg += "</svg>\n";
  return svg;
}

/// Meshes starting higher than this (scene units) are left off the map.
constexpr float kAboveHeads = 2.5f;

/// Interface elements live on the screen, not in the level: an object with a screen
/// rectangle, and a bare holder of such objects (a HUD root), have no place on a map.
bool OnScreenOnly(const engine::World& world, const engine::ObjectData& o) {
  for (Component* c : o.components)
    if (dynamic_cast<ScreenRect*>(c)) return true;
  if (!o.components.empty() || o.children.empty()) return false;
  for (ObjectId child : o.children)
    if (const engine::ObjectData* c = world.Get(child); !c || !OnScreenOnly(world, *c))
      return false;
  return true;
}

/// The mesh's footprint: its unit shape scaled and turned as the object is, as the box
/// around the turned corners (a turned wall is drawn a little wider than it is).
Shape ShapeOf(const engine::World& world, const engine::ObjectData& o, const MeshRenderer& mesh,
              Color color) {
  const Vec3 scale = world.WorldScale(o);
  const Quat turn = world.WorldRotation(o);
  const Vec3 centre = world.WorldPosition(o);
  Vec3 half(0.5f);
  if (mesh.mesh == Primitive::Capsule || mesh.mesh == Primitive::Cylinder) half.y = 1;
  if (mesh.mesh == Primitive::Plane) half.y = 0;
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1 ? 1 : -1) * half.x, (corner & 2 ? 1 : -1) * half.y,
                     (corner & 4 ? 1 : -1) * half.z);
    const Vec3 at = centre + turn * (local * scale);
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  const bool round = mesh.mesh == Primitive::Sphere || mesh.mesh == Primitive::Capsule ||
                     mesh.mesh == Primitive::Cylinder;
  return {o.name, {lo.x, lo.z, hi.x, hi.z}, color, hi.y, lo.y, round};
}

}  // namespace

MapPicture DrawMap(engine::Build&& build, const std::string& scene, int frames) {
  return DrawMap(std::make_shared<const engine::Build>(std::move(build)), scene, frames);
}

MapPicture DrawMap(const std::shared_ptr<const engine::Build>& build, const std::string& scene,
                   int frames) {
  Engine engine(build);  // stored settings stay in memory: drawing a map writes nothing
  engine.SetEditMode(true);
  engine.LoadSceneNow(scene);
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  const std::vector<engine::Gizmo> gizmos = engine.DrawGizmos();

  std::vector<Dot> dots;
  std::vector<Outline> outlines;
  std::vector<Shape> shapes;
  const engine::World& world = engine.world();
  for (ObjectId id : world.order()) {
    const engine::ObjectData* o = world.Get(id);
    if (!o || OnScreenOnly(world, *o)) continue;
    Vec3 p = world.WorldPosition(*o);
    dots.push_back({o->name, p.x, p.z, o->activeInHierarchy});
    for (Component* c : o->components)
      if (auto* collider = dynamic_cast<Collider*>(c)) {
        Bounds b = collider->WorldBounds();
        outlines.push_back(
            {o->name, Area::Of(b.center, b.size), collider->isTrigger(), collider->enabled()});
      } else if (auto* mesh = dynamic_cast<MeshRenderer*>(c);
                 mesh && mesh->mesh != Primitive::None && o->activeInHierarchy) {
        // Ceilings and roofs start above the player's head and would hide the rooms.
        Shape shape = ShapeOf(world, *o, *mesh, engine::LookOf(*build, *mesh).color);
        if (shape.bottom <= kAboveHeads) shapes.push_back(std::move(shape));
      }
  }
  std::vector<Wire> wires;
  for (const engine::Gizmo& g : gizmos)
    wires.push_back({g.object, Area::Of(g.center, g.size), g.color});

  MapPicture picture;
  picture.shapes = static_cast<int>(shapes.size());
  picture.svg = Svg(scene, dots, outlines, wires, std::move(shapes));
  picture.objects = static_cast<int>(dots.size());
  picture.colliders = static_cast<int>(outlines.size());
  picture.gizmos = static_cast<int>(wires.size());
  for (const engine::TraceEvent& e : engine.trace().events())
    if (engine::IsFault(e.kind)) picture.faults.push_back(engine::Trace::FormatText(e));
  return picture;
}

int Map(const MapOptions& o) {
  MapPicture picture;
  std::string scene = o.scene;
  try {
    auto build = std::make_shared<const engine::Build>(engine::ReadBuild(o.build));
    if (scene.empty()) scene = build->scenes.front().name;
    picture = DrawMap(build, scene, o.frames);
  } catch (const LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  }
  for (const std::string& f : picture.faults) std::cerr << f << "\n";
  const std::string out = o.out.empty() ? scene + ".svg" : o.out;
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << picture.svg;
  file.close();
  if (!file) {
    std::cerr << "fpmission: " << out << ": cannot be written\n";
    return 2;
  }
  std::cerr << fmt::format(
      "fpmission: map of '{}' written to {}: {} objects, {} colliders, {} meshes, {} "
      "gizmo boxes\n",
      scene, out, picture.objects, picture.colliders, picture.shapes, picture.gizmos);
  return 0;
}

}  // namespace fp::app
