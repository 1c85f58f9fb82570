#pragma once
// Turns scene JSON into scene objects: objects first, then components, then fields,
// so that references can name any object of the scene, in any order.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/build.h"
#include "engine/parent_links.h"
#include "engine/world.h"
#include "platform/describe.h"

namespace fp::engine {

class Engine;

/// Layers are numbered from 0 to this.
constexpr int kMaxLayer = 31;

class SceneLoader : public FieldContext {
 public:
  /// `file` names the source in error messages.
  SceneLoader(Engine& engine, std::string file);

  /// Creates every object of a scene file. Throws LoadError naming file, object, field.
  std::vector<ObjectId> LoadScene(const nlohmann::json& scene);
  /// Creates a copy of a template (a build template or an object of the scene).
  std::vector<ObjectId> LoadTemplate(const std::string& name, Vec3 position);

  SceneObject FindObject(const std::string& id) override;
  bool HasTemplate(const std::string& name) override;

 private:
  struct Pending {
    ObjectId id;
    const nlohmann::json* desc;  ///< held by the build, which outlives every scene
    std::string localName;
    std::string nestedIn;  ///< id of the object it is nested in, empty at the top
    const nlohmann::json* components = nullptr;  ///< its "components" list, when it has one
  };
  void CreateObject(const nlohmann::json& desc, ObjectId parent, const std::string& nestedIn,
                    const std::string& suffix, int depth, std::vector<Pending>& out);
  void LinkParents(const std::vector<Pending>& created, const char* where);
  void ApplyFields(const Pending& p);
  [[noreturn]] void Fail(const std::string& object, const std::string& where,
                         const std::string& message) const;

  Engine& engine_;
  std::string file_;
  std::unordered_map<std::string, ObjectId> local_;               ///< ids of this load
  std::vector<std::pair<std::string, std::string>> parentLinks_;  ///< child, parent id
  bool loadingScene_ = false;
  bool copyingRoot_ = false;  ///< the next object made is a copy's root: its parent is dropped
};

}  // namespace fp::engine
