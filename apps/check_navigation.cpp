/*
 * Loads a scene into an engine of its own and asks the navigation mesh whether enemies can reach
 * the player. A cheap search of the JSON first rules out scenes that have neither enemies nor
 * spawners. The checker then makes two passes over the world: one to find the player's start, one
 * to test each walking enemy and each spawner against it.
 */
#include "apps/check_navigation.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/navigation/navigation.h"

namespace fp::app {

namespace {

// How far from an enemy's centre (across; twice that up and down) the mesh may lie: a
// body stands about its own half height above the ground it walks on.
constexpr float kStandingReach = 1.0f;

// Searches at any depth for a "type" key with this value. The whole string must match, so a search
// for "Enemy" does not find "EnemySpawner".
bool Mentions(const nlohmann::json& j, const std::string& type) {
  if (j.is_object()) {
    if (auto it = j.find("type"); it != j.end() && *it == type) return true;
    for (const auto& [key, value] : j.items())
      if (Mentions(value, type)) return true;
  } else if (j.is_array()) {
    for (const auto& value : j)
      if (Mentions(value, type)) return true;
  }
  return false;
}

const Component* FindClass(const engine::ObjectData& o, const std::string& name) {
  for (const Component* c : o.components)
    if (c->classInfo().name == name) return c;
  return nullptr;
}

class NavigationChecker {
 public:
  // Keeps a reference to the engine, which must be loaded already and outlive the checker.
  NavigationChecker(engine::Engine& engine, std::string file) : engine_(engine), file_(file) {}

  std::vector<CheckFault> Run() {
    engine::World& world = engine_.world();
    // This pass comes first because an enemy may precede the player in the world's order. The
    // first Player found counts.
    for (ObjectId id : world.order()) {
      const engine::ObjectData* o = world.Get(id);
      if (o && FindClass(*o, "Player")) {
        playerStart_ = world.WorldPosition(*o);
        hasPlayer_ = true;
        break;
      }
    }
    for (ObjectId id : world.order()) {
      const engine::ObjectData* o = world.Get(id);
      if (!o) continue;
      // An Enemy without a CharacterController is passed over. An object that is also a spawner
      // goes through both checks.
      if (FindClass(*o, "Enemy") && FindClass(*o, "CharacterController"))
        CheckWalk(o->name, "Enemy", world.WorldPosition(*o));
      if (FindClass(*o, "EnemySpawner")) CheckSpawner(*o);
    }
    return faults_;
  }

 private:
  void CheckSpawner(const engine::ObjectData& o) {
    engine::World& world = engine_.world();
    // Shared by all spawner components of the object: its own position is tested only when none of
    // them yields a point. With points [null, "gone", "p1"], where no object is named "gone", only
    // p1 is tested.
    bool anyPoint = false;
    for (const Component* c : o.components) {
      if (c->classInfo().name != "EnemySpawner") continue;
      const FieldInfo* field = c->classInfo().FindField("points");
      for (const auto& point : field ? field->write(*c) : nlohmann::json::array()) {
        if (!point.is_string()) continue;  // an empty slot: the field checks report it
        auto it = engine_.sceneIndex().byName.find(point.get<std::string>());
        if (it == engine_.sceneIndex().byName.end()) continue;
        if (const engine::ObjectData* p = world.Get(it->second)) {
          anyPoint = true;
          // The fault is filed under the spawner, with the point named in the text.
          CheckWalk(o.name, fmt::format("EnemySpawner's point '{}'", p->name),
                    world.WorldPosition(*p));
        }
      }
    }
    if (!anyPoint) CheckWalk(o.name, "EnemySpawner", world.WorldPosition(o));
  }

  // Reports at most one fault per position: being off the mesh ends the check, since a path from
  // there would tell nothing more. Without a player only the mesh test applies.
  void CheckWalk(const std::string& object, const std::string& what, Vec3 at) {
    engine::Navigation& nav = engine_.navigation();
    Vec3 ground;
    if (!nav.NearestPoint(at, kStandingReach, &ground)) {
      Report(object, fmt::format("{} stands off the navigation mesh at ({:.1f}, {:.1f}, {:.1f}); "
                                 "it never walks to the player",
                                 what, at.x, at.y, at.z));
      return;
    }
    if (!hasPlayer_) return;
    std::vector<Vec3> corners;
    bool reaches = false;
    nav.FindPath(at, playerStart_, &corners, &reaches);
    if (reaches) return;
    // The last corner shows how far the walk gets; with no corners at all, the nearest mesh point
    // found above stands in.
    const Vec3 end = corners.empty() ? ground : corners.back();
    Report(object,
           fmt::format("{} has no walk to the player's start ({:.1f}, {:.1f}, {:.1f}): "
                       "its walk ends at ({:.1f}, {:.1f}, {:.1f}), before a wall or a "
                       "closed door",
                       what, playerStart_.x, playerStart_.y, playerStart_.z, end.x, end.y, end.z));
  }

  void Report(const std::string& object, std::string text) {
    faults_.push_back({file_, object, std::move(text)});
  }

  engine::Engine& engine_;
  std::string file_;
  // Meaningful only while hasPlayer_ is true.
  Vec3 playerStart_{0.0f};
  bool hasPlayer_ = false;
  std::vector<CheckFault> faults_;
};

}  // namespace

// `index` must be a valid position in the build's scenes; it is not tested here. The engine lives
// only for this call, and the returned faults hold their own strings.
std::vector<CheckFault> CheckNavigation(const std::shared_ptr<const engine::Build>& build,
                                        int index, const Registry& registry) {
  const engine::SceneFile& file = build->scenes[static_cast<std::size_t>(index)];
  if (!Mentions(file.data, "Enemy") && !Mentions(file.data, "EnemySpawner")) return {};
  // The engine only reads the registry: the classes the scene's components are made of.
  engine::Engine engine(build, const_cast<Registry&>(registry));
  engine.LoadSceneNow(index);
  return NavigationChecker(engine, file.path.string()).Run();
}

}  // namespace fp::app
