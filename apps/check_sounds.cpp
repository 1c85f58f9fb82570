/*
 * Walks the scene and template JSON of a build, without loading any scene, and warns of audio
 * clips that have no file. One walker visits each object and then its children, looks up every
 * component's class in the registry, and tests the clip fields that class declares. All warnings
 * go to one list owned by the caller of the walker, in the order of the visit.
 */
#include "apps/check_sounds.h"

#include <fmt/format.h>

#include "engine/clip_files.h"

namespace fp::app {

using nlohmann::json;

namespace {

// Writes into the vector it was given, so that vector must outlive the walk.
class ClipWalk {
 public:
  ClipWalk(const engine::Build& build, const Registry& registry, std::vector<CheckFault>& out)
      : dir_(engine::SoundsDirOf(build)), registry_(registry), out_(out) {}

  void Objects(const json& objects, const std::string& file) {
    if (!objects.is_array()) return;
    for (const json& o : objects) Object(o, file);
  }

  void Object(const json& o, const std::string& file) {
    if (!o.is_object()) return;
    // The key must be tested first: reading a missing key of a const json object is undefined. An
    // object without a text id is reported as "?".
    const std::string id =
        o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : "?";
    if (o.contains("components") && o["components"].is_array())
      for (const json& c : o["components"]) Component(c, file, id);
    if (o.contains("children")) Objects(o["children"], file);
  }

 private:
  void Component(const json& c, const std::string& file, const std::string& id) {
    const ClassInfo* cls = c.is_object() && c.contains("type") && c["type"].is_string()
                               ? registry_.Find(c["type"].get<std::string>())
                               : nullptr;
    if (!cls) return;  // an unknown class is a fault of its own
    for (const FieldInfo& f : cls->fields) {
      if (f.type != "audio clip" && f.type != "list of audio clip") continue;
      // A field left out of the data falls back to the class's default, so a default clip without
      // a file is reported too.
      const json value = c.contains(f.name) ? c[f.name] : f.defaultValue();
      // Wraps a single value so that both field types take the same loop: "door" becomes ["door"],
      // while a list passes unchanged.
      for (const json& v : value.is_array() ? value : json::array({value}))
        if (v.is_string() && !v.get<std::string>().empty())
          Clip(file, id, cls->name + "." + f.name, v.get<std::string>());
    }
  }

  void Clip(const std::string& file, const std::string& id, const std::string& field,
            const std::string& clip) {
    const std::filesystem::path path = engine::ClipFileIn(dir_, clip);
    std::error_code ec;
    if (path.empty())
      out_.push_back({file, id,
                      fmt::format("{} plays clip '{}', which is not a plain file name; it plays "
                                  "silent",
                                  field, clip)});
    else if (!std::filesystem::is_regular_file(path, ec))
      out_.push_back({file, id,
                      fmt::format("{} plays clip '{}', which has no file {}; it plays silent",
                                  field, clip, path.string())});
  }

  std::filesystem::path dir_;
  const Registry& registry_;
  std::vector<CheckFault>& out_;
};

}  // namespace

std::vector<CheckFault> SoundWarnings(const engine::Build& build, const Registry& registry) {
  std::vector<CheckFault> warnings;
  ClipWalk walk(build, registry, warnings);
  for (const engine::SceneFile& scene : build.scenes)
    if (scene.data.is_object() && scene.data.contains("objects"))
      walk.Objects(scene.data["objects"], scene.path.string());
  // Templates have no scene file, so the manifest path and template name stand in its place.
  for (const auto& [name, desc] : build.templates)
    walk.Object(desc, build.manifest.string() + ": template '" + name + "'");
  return warnings;
}

}  // namespace fp::app
