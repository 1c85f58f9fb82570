/*
 * Loads one scene into an engine and measures its objects for faults that would spoil play. The
 * checker first finds the player and its capsule, then collects the enabled, non-trigger colliders
 * of active objects as solids, leaving out the player's own; the order matters because that filter
 * needs the player. The reach tests share these results: wide enough boxes serve as floors, and
 * sample points tell whether a space is free. Without a player, only the interface test can report
 * anything. Faults collect in one list, which is returned by value.
 */
#include "apps/check_playable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/engine.h"
#include "engine/physics/shapes.h"
#include "engine/ui_layout.h"
#include "kit/player.h"

namespace fp::app {

namespace {

namespace physics = engine::physics;

/// How far a point must lie inside a shape to count as inside it: what merely touches a
/// wall or stands on a floor is not stuck in it.
constexpr float kInsideMargin = 0.02f;
/// Points tried across each axis of the space where a volume meets the standing space.
constexpr int kSamples = 5;
/// Eye height above the floor when the view's object is not the player's own.
constexpr float kDefaultEyeHeight = 1.6f;
/// Interface rectangles may overhang the screen by this many reference units (rounding).
constexpr float kScreenSlack = 1.0f;

// One collider, measured once when gathered. An object with two solid colliders gives two entries.
// The form already has the object's scale applied, and the bounds are in world space.
struct Solid {
  ObjectId owner;
  std::string name;
  physics::ShapeForm form;
  physics::Pose pose;
  Bounds bounds;
};

/// `p` in the frame of the shape's centre, unrotated.
Vec3 Local(const Solid& s, Vec3 p) {
  // The conjugate undoes a rotation only if the quaternion has unit length. The offset comes off
  // last because it is given along the shape's own axes, not the world's.
  return glm::conjugate(s.pose.rotation) * (p - s.pose.position) - s.form.offset;
}

/// Distance from `p` to the shape's surface; negative inside.
float Distance(const Solid& s, Vec3 p) {
  const Vec3 l = Local(s, p);
  switch (s.form.kind) {
    case physics::ShapeKind::Box: {
      // Per axis, how far the point lies beyond the faces. Outside, the positive parts give the
      // distance; inside, no part is positive and the largest belongs to the nearest face. With
      // half extents of 1, the point (0.9, 0, 0) gives (-0.1, -1, -1), so the result is -0.1.
      const Vec3 q = glm::abs(l) - s.form.halfExtents;
      const float outside = glm::length(glm::max(q, Vec3(0.0f)));
      return outside > 0 ? outside : std::max(q.x, std::max(q.y, q.z));
    }
    case physics::ShapeKind::Sphere:
      return glm::length(l) - s.form.radius;
    case physics::ShapeKind::Capsule: {
      // The nearest point on the capsule's inner segment; halfHeight leaves out the round caps.
      // With halfHeight and radius both 0.5, a point on the axis at y = 1.2 is clamped to 0.5,
      // which leaves 0.7 - 0.5 = 0.2 outside.
      const Vec3 axis(0.0f, std::clamp(l.y, -s.form.halfHeight, s.form.halfHeight), 0.0f);
      return glm::length(l - axis) - s.form.radius;
    }
  }
  // A kind that matches no case counts as one unit outside, so SolidAt does not take it as
  // blocking.
  return 1;
}

// Both ranges are closed, so touching counts: 0 to 1 and 1 to 2 overlap.
bool Overlaps(float a0, float a1, float b0, float b1) { return a0 <= b1 && b0 <= a1; }

// Made for a single Run: the solids, checked items and faults are filled but not cleared. It keeps
// references to the engine's world and the registry, so both must outlive it.
class PlayableChecker {
 public:
  PlayableChecker(engine::Engine& engine, const Registry& registry, std::string file)
      : world_(engine.world()), registry_(registry), file_(std::move(file)) {}

  std::vector<CheckFault> Run() {
    FindPlayer();
    GatherSolids();
    if (player_) {
      CheckPlayerStart();
      for (ObjectId id : world_.order())
        if (const engine::ObjectData* o = world_.Get(id)) {
          CheckVolume(*o);
          CheckViewReaches(*o);
        }
    }
    for (ObjectId id : world_.order())
      if (const engine::ObjectData* o = world_.Get(id)) CheckOnScreen(*o);
    return faults_;
  }

 private:
  template <class T>
  static const T* Find(const engine::ObjectData& o) {
    for (const Component* c : o.components)
      if (auto* t = dynamic_cast<const T*>(c)) return t;
    return nullptr;
  }

  // Climbs the parent links starting from `o` itself, so an object counts as below itself. The
  // climb ends when the world has no object for the parent id.
  bool Below(ObjectId o, ObjectId ancestor) const {
    for (const engine::ObjectData* d = world_.Get(o); d; d = world_.Get(d->parent))
      if (d->id == ancestor) return true;
    return false;
  }
  /// Whether `solid` belongs to the object, a part of it or what it is part of.
  bool Related(const Solid& solid, ObjectId o) const {
    return Below(solid.owner, o) || Below(o, solid.owner);
  }

  // Takes the first active object in world order that has both a CharacterController and a
  // kit::Player; later ones are ignored. If there is none, player_ stays null and the capsule
  // values must not be used.
  void FindPlayer() {
    for (ObjectId id : world_.order()) {
      const engine::ObjectData* o = world_.Get(id);
      if (!o || !o->activeInHierarchy) continue;
      const auto* controller = Find<CharacterController>(*o);
      if (!controller || !Find<kit::Player>(*o)) continue;
      player_ = o;
      const physics::Pose pose = physics::WorldPose(world_, *o);
      capsule_ = physics::ControllerCapsule(*controller, Find<CapsuleCollider>(*o), pose.scale);
      playerCentre_ = pose.position + capsule_.offset;
      // The lowest point of the capsule: half the segment plus one cap below its centre. A centre
      // at y = 1 with halfHeight 0.5 and radius 0.5 puts the feet at 0.
      feet_ = playerCentre_.y - capsule_.halfHeight - capsule_.radius;
      return;
    }
  }

  void GatherSolids() {
    for (ObjectId id : world_.order()) {
      const engine::ObjectData* o = world_.Get(id);
      // The player's own colliders and those of its children must stay out, or the player would be
      // found stuck in itself.
      if (!o || !o->activeInHierarchy || (player_ && Below(id, player_->id))) continue;
      for (const Component* c : o->components) {
        const auto* collider = dynamic_cast<const Collider*>(c);
        if (!collider || collider->isTrigger() || !collider->enabled()) continue;
        Solid s{id, o->name, {}, physics::WorldPose(world_, *o), collider->WorldBounds()};
        s.form = physics::FormOf(physics::KindOf(*collider), *collider, s.pose.scale);
        solids_.push_back(std::move(s));
      }
    }
  }

  /// The first solid `p` lies inside, leaving out those of `except`; null when free.
  const Solid* SolidAt(Vec3 p, ObjectId except) const {
    // Related solids are passed over in both directions, so an item is not blocked by its parent's
    // or its child's collider. The result points into solids_, which must not change while it is
    // in use.
    for (const Solid& s : solids_)
      if (!Related(s, except) && Distance(s, p) < -kInsideMargin) return &s;
    return nullptr;
  }

  /// Box solids a player can stand on: at least as wide and deep as the player.
  bool IsFloor(const Solid& s) const {
    // One percent of slack lets a box exactly as wide as the player pass despite rounding: a
    // radius of 0.5 asks for 0.99.
    const float width = 2 * capsule_.radius * 0.99f;
    return s.form.kind == physics::ShapeKind::Box && s.bounds.size.x >= width &&
           s.bounds.size.z >= width;
  }

  // Treats the capsule as spheres strung along its segment, each tested against every solid. Only
  // the first hit is reported.
  void CheckPlayerStart() {
    const float h = capsule_.halfHeight;
    for (int i = 0; i < kSamples; ++i) {
      // Spreads the points from end to end of the segment: with h = 0.5 they lie at -0.5, -0.25,
      // 0, 0.25 and 0.5 from the centre. A player just standing on a floor has its lowest point
      // exactly one radius away, which the margin lets pass.
      const Vec3 p = playerCentre_ + Vec3(0.0f, -h + 2 * h * i / (kSamples - 1), 0.0f);
      for (const Solid& s : solids_)
        if (Distance(s, p) < capsule_.radius - kInsideMargin) {
          Report(player_->name,
                 fmt::format("the player starts inside the collider of '{}' at ({:.2f}, {:.2f}, "
                             "{:.2f}); it cannot move from there",
                             s.name, playerCentre_.x, playerCentre_.y, playerCentre_.z));
          return;
        }
    }
  }

  /// A behaviour that acts on what walks into its object's trigger volume.
  static const ClassInfo* VolumeClass(const engine::ObjectData& o) {
    for (const Component* c : o.components) {
      const ClassInfo& cls = c->classInfo();
      if (cls.HasHook(Hook::TriggerEnter) || cls.HasHook(Hook::TriggerStay) ||
          cls.HasHook(Hook::TriggerLeave))
        return &cls;
    }
    return nullptr;
  }

  // The volume passes as soon as one floor's standing space holds a free point inside it.
  // Otherwise the report depends on whether any floor was met at all.
  void CheckVolume(const engine::ObjectData& o) {
    const ClassInfo* cls = VolumeClass(o);
    if (!cls) return;
    for (const Component* c : o.components) {
      const auto* collider = dynamic_cast<const Collider*>(c);
      if (!collider || !collider->isTrigger()) continue;
      const Bounds v = collider->WorldBounds();
      const Vec3 lo = v.Min(), hi = v.Max();
      bool meets = false;
      const Solid* blocker = nullptr;
      for (const Solid& f : solids_) {
        if (!IsFloor(f) || Related(f, o.id)) continue;
        const Vec3 flo = f.bounds.Min(), fhi = f.bounds.Max();
        const float top = fhi.y;
        if (!Overlaps(lo.x, hi.x, flo.x, fhi.x) || !Overlaps(lo.z, hi.z, flo.z, fhi.z) ||
            !Overlaps(lo.y, hi.y, top, top + kStandingSpace))
          continue;
        meets = true;
        // The part of the volume's bounds within this floor's standing space. For a floor top at 0
        // and a volume from y = 1 to 3, it runs from 1 to 1.8.
        const Vec3 a(std::max(lo.x, flo.x), std::max(lo.y, top), std::max(lo.z, flo.z));
        const Vec3 b(std::min(hi.x, fhi.x), std::min(hi.y, top + kStandingSpace),
                     std::min(hi.z, fhi.z));
        if (const Solid* in = FirstBlocker(a, b, o.id); !in)
          return;
        else if (!blocker)
          blocker = in;
      }
      // If a floor was met and the loop did not return, blocker is set, so the other branch can
      // read its name.
      if (!meets)
        Report(o.name, fmt::format("{}'s trigger volume is out of the player's reach: it meets "
                                   "no floor's standing space (from the floor to {} above it)",
                                   cls->name, kStandingSpace));
      else
        Report(o.name, fmt::format("{}'s trigger volume is inside solid geometry ('{}'); the "
                                   "player can never walk into it",
                                   cls->name, blocker->name));
      return;
    }
  }

  /// Null when some point of the box [a, b] is free of solids, else one that fills it.
  const Solid* FirstBlocker(Vec3 a, Vec3 b, ObjectId except) const {
    const Solid* first = nullptr;
    for (int i = 0; i < kSamples; ++i)
      for (int j = 0; j < kSamples; ++j)
        for (int k = 0; k < kSamples; ++k) {
          // Cell centres rather than edges: 0.1, 0.3, 0.5, 0.7 and 0.9 of each side, 125 points in
          // all. A box that is flat on one axis still works, as its points then share one plane.
          const Vec3 t((i + 0.5f) / kSamples, (j + 0.5f) / kSamples, (k + 0.5f) / kSamples);
          const Solid* in = SolidAt(a + (b - a) * t, except);
          if (!in) return nullptr;
          if (!first) first = in;
        }
    return first;
  }

  void CheckViewReaches(const engine::ObjectData& viewer) {
    if (!viewer.activeInHierarchy) return;
    for (const Component* c : viewer.components) {
      const ClassInfo& cls = c->classInfo();
      for (const LevelNeeds::ViewReach& r : cls.needs.viewReaches) {
        float reach = r.reach;
        // The component's own field overrides the described reach, but only if the field is found
        // and holds a number.
        if (const FieldInfo* f = r.reachField.empty() ? nullptr : cls.FindField(r.reachField))
          if (const nlohmann::json v = f->write(*c); v.is_number()) reach = v.get<float>();
        const float eye = Below(viewer.id, player_->id) ? world_.WorldPosition(viewer).y - feet_
                                                        : kDefaultEyeHeight;
        const std::set<std::string> tags = TagsOf(r);
        for (ObjectId id : world_.order())
          if (const engine::ObjectData* item = world_.Get(id); item && tags.count(item->tag))
            CheckViewItem(*item, cls, reach, eye);
      }
    }
  }

  // With props set, the view takes the prop tags of all registered classes; otherwise just the one
  // tag.
  std::set<std::string> TagsOf(const LevelNeeds::ViewReach& r) const {
    if (!r.props) return {r.tag};
    std::set<std::string> tags;
    for (const auto& cls : registry_.All())
      if (!cls->needs.propTag.empty()) tags.insert(cls->needs.propTag);
    return tags;
  }

  void CheckViewItem(const engine::ObjectData& item, const ClassInfo& cls, float reach, float eye) {
    // Each pair of item and viewing class is judged once, with the reach and eye height of the
    // first view that gets here.
    if (!checkedItems_.insert({item.id.index, cls.name}).second) return;
    // An item without a collider is measured as a point at its position.
    Bounds b{world_.WorldPosition(item), Vec3(0.0f)};
    if (const Collider* collider = Find<Collider>(item)) b = collider->WorldBounds();
    const Vec3 lo = b.Min(), hi = b.Max();
    if (const Solid* in = SolidAt(b.center, item.id)) {
      Report(item.name, fmt::format("is inside solid geometry ('{}'); {} never reaches it",
                                    in->name, cls.name));
      return;
    }
    for (const Solid& f : solids_) {
      if (!IsFloor(f) || Related(f, item.id)) continue;
      const Vec3 flo = f.bounds.Min(), fhi = f.bounds.Max();
      // Distance from the item's centre to the floor's rectangle, 0 when it is above the floor. A
      // floor ending at x = 10 and an item at x = 12 give dx = 2. If the item's underside is also
      // 1 above the eyes, the sum is 5: a reach of 3 (9) suffices, a reach of 2 (4) does not.
      const float dx = std::max({flo.x - b.center.x, 0.0f, b.center.x - fhi.x});
      const float dz = std::max({flo.z - b.center.z, 0.0f, b.center.z - fhi.z});
      const float eyeAt = fhi.y + eye;
      const float dy = std::max({lo.y - eyeAt, 0.0f, eyeAt - hi.y});
      if (dx * dx + dy * dy + dz * dz <= reach * reach) return;
    }
    Report(item.name,
           fmt::format("is out of the player's reach: {} takes it from up to {:g} units of the "
                       "eyes ({:.2f} above a floor), and no floor is that close",
                       cls.name, reach, eye));
  }

  // Looks only at objects with a ScreenRect and something to show or use, so bare layout
  // containers may be any size.
  void CheckOnScreen(const engine::ObjectData& o) {
    if (!Find<ScreenRect>(o) ||
        !(Find<TextLabel>(o) || Find<Image>(o) || Find<Button>(o) || Find<Slider>(o)))
      return;
    const float w = engine::kReferenceWidth, h = engine::kReferenceHeight;
    const engine::PixelRect r = engine::ResolveScreenRect(world_, o.id, w, h);
    if (r.x >= -kScreenSlack && r.y >= -kScreenSlack && r.x + r.w <= w + kScreenSlack &&
        r.y + r.h <= h + kScreenSlack)
      return;
    const bool gone = r.x + r.w <= 0 || r.y + r.h <= 0 || r.x >= w || r.y >= h;
    Report(o.name, fmt::format("{} the {:g} x {:g} reference screen: it spans ({:g}, {:g}) to "
                               "({:g}, {:g})",
                               gone ? "is drawn wholly off" : "reaches past the edge of", w, h, r.x,
                               r.y, r.x + r.w, r.y + r.h));
  }

  void Report(const std::string& object, std::string text) {
    faults_.push_back({file_, object, std::move(text)});
  }

  engine::World& world_;
  const Registry& registry_;
  std::string file_;
  const engine::ObjectData* player_ = nullptr;
  physics::ShapeForm capsule_;
  Vec3 playerCentre_{0.0f};
  float feet_ = 0;
  std::vector<Solid> solids_;
  // Object index and class name of the items already judged, so that several viewers do not repeat
  // a report.
  std::set<std::pair<std::uint32_t, std::string>> checkedItems_;
  std::vector<CheckFault> faults_;
};

}  // namespace

std::vector<CheckFault> PlayableFaults(const std::shared_ptr<const engine::Build>& build, int index,
                                       const Registry& registry) {
  // `index` is not checked here: the caller must pass a valid position in the build's scenes.
  const engine::SceneFile& file = build->scenes[static_cast<std::size_t>(index)];
  // The engine only reads the registry: the classes the scene's components are made of.
  engine::Engine engine(build, const_cast<Registry&>(registry));
  engine.LoadSceneNow(index);
  return PlayableChecker(engine, registry, file.path.string()).Run();
}

}  // namespace fp::app
