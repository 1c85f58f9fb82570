/*
 * Loads a game build from its manifest into one Build: settings, scenes in build order, materials
 * and templates. ReadBuild reads the files and throws LoadError, naming the file, for input that
 * breaks a rule checked here, so no half-filled Build is returned. MakeBuild assembles the same
 * structure from JSON already in memory. Both fill the template map before passing any scene's
 * objects to UnfoldPlacements, which works from that map.
 */
#include "engine/build.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/clip_files.h"
#include "engine/json_file.h"
#include "engine/template_placement.h"

namespace fp::engine {

using nlohmann::json;
namespace fs = std::filesystem;

// The index is the scene's place in build order, or -1 when no scene has the name. ReadBuild also
// uses it to refuse repeated names.
int Build::IndexOf(const std::string& scene) const {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == scene) return static_cast<int>(i);
  return -1;
}

namespace {

/// A whole JSON number within [lo, hi], compared before any narrowing so nothing wraps.
bool WholeIn(const json& v, long long lo, long long hi) {
  // The upper bound is compared unsigned before the cast, because 18446744073709551615 would turn
  // into -1 as a signed number. This needs hi to be zero or more.
  if (v.is_number_unsigned())
    return v.get<unsigned long long>() <= static_cast<unsigned long long>(hi) &&
           static_cast<long long>(v.get<unsigned long long>()) >= lo;
  if (v.is_number_integer()) return v.get<long long>() >= lo && v.get<long long>() <= hi;
  // A number written with a fraction, even 3.0, is a float in the JSON library and is refused.
  return false;
}

// Changes only the settings that are given; the others keep the values c came with. An unknown
// name is an error, so a misspelt setting cannot pass unnoticed.
void ReadConfig(const json& j, BuildConfig& c, const std::string& file) {
  // Throws every time, so the code after each check can take the value as valid.
  auto fail = [&](const std::string& m) { throw LoadError{file + ": settings: " + m}; };
  if (!j.is_object()) fail("must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    if (k == "fixed_step") {
      // Checked as the float it is kept in: 1e-50 would become 0 and 1e308 infinity.
      const float step = v.is_number() ? v.get<float>() : 0.0f;
      // Written as a negated >= so that NaN, which fails every comparison, is refused too.
      if (!(step >= kMinFixedStep) || !std::isfinite(step) || step > kMaxFixedStep)
        fail(fmt::format("\"fixed_step\" must be seconds from {} to {}", kMinFixedStep,
                         kMaxFixedStep));
      c.fixedStep = step;
    } else if (k == "max_steps_per_frame") {
      if (!WholeIn(v, 1, kMaxStepsPerFrame))
        fail(fmt::format("\"max_steps_per_frame\" must be a whole number from 1 to {}",
                         kMaxStepsPerFrame));
      c.maxStepsPerFrame = v.get<int>();
    } else if (k == "rays_hit_triggers") {
      if (!v.is_boolean()) fail("\"rays_hit_triggers\" must be true or false");
      c.raysHitTriggers = v.get<bool>();
    } else if (k == "screen") {
      // The array and size tests come first because v[0] and v[1] may only be read once both
      // exist.
      if (!v.is_array() || v.size() != 2 || !WholeIn(v[0], 1, kMaxScreenSide) ||
          !WholeIn(v[1], 1, kMaxScreenSide))
        fail(fmt::format("\"screen\" must be [width, height] in pixels, each from 1 to {}",
                         kMaxScreenSide));
      c.screenWidth = v[0].get<int>();
      c.screenHeight = v[1].get<int>();
    } else if (k == "strings") {
      if (!v.is_object()) fail("\"strings\" must be an object of names and texts");
      for (auto s = v.begin(); s != v.end(); ++s) {
        if (!s.value().is_string()) fail("\"strings\"." + s.key() + " must be a string");
        c.strings[s.key()] = s.value().get<std::string>();
      }
    } else {
      fail("unknown setting \"" + k + "\"");
    }
  }
}

Color ReadColor(const json& v, const std::string& where) {
  bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
  for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
  if (!ok) throw LoadError{where + " must be [r, g, b] or [r, g, b, a], found " + v.dump()};
  // Three numbers mean opaque: [1, 0.5, 0] becomes 1, 0.5, 0 with alpha 1. The numbers are not
  // limited to 0..1.
  return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() == 4 ? v[3].get<float>() : 1.0f};
}

void ReadMaterials(const json& j, Build& build, const std::string& file) {
  if (!j.is_object())
    throw LoadError{file + ": \"materials\" must be an object of names and looks"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string where = file + ": material '" + it.key() + "'";
    if (!it.value().is_object()) throw LoadError{where + " must be an object"};
    // A key left out keeps the default look from BuildMaterial.
    BuildMaterial m;
    for (auto k = it.value().begin(); k != it.value().end(); ++k) {
      if (k.key() == "color")
        m.color = ReadColor(k.value(), where + ", \"color\"");
      else if (k.key() == "emission")
        m.emission = ReadColor(k.value(), where + ", \"emission\"");
      else
        throw LoadError{where + ": unknown key \"" + k.key() + "\""};
    }
    build.materials[it.key()] = m;
  }
}

}  // namespace

// Colours the scene does not give keep the SceneLook defaults, and a scene that is not an object
// gets them all.
SceneLook ReadSceneLook(const json& scene, const std::string& file) {
  SceneLook look;
  if (!scene.is_object()) return look;
  if (scene.contains("ambient")) look.ambient = ReadColor(scene["ambient"], file + ": \"ambient\"");
  if (scene.contains("sky")) look.sky = ReadColor(scene["sky"], file + ": \"sky\"");
  return look;
}

Build ReadBuild(const fs::path& given) {
  // A folder stands for the build.json it holds, as in `fpmission run content`.
  fs::path manifest = given;
  // With an error code these calls do not throw. A path that cannot be examined counts as not a
  // folder and goes on to ReadJsonFile as it stands.
  std::error_code ec;
  if (fs::is_directory(given, ec)) {
    manifest = given / "build.json";
    if (!fs::exists(manifest, ec))
      throw LoadError{given.string() +
                      ": is a folder without a build.json; give a build manifest file"};
  }
  Build build;
  build.manifest = manifest;
  const std::string file = manifest.string();
  json m = ReadJsonFile(manifest);
  if (!m.is_object()) throw LoadError{file + ": a build manifest must be a JSON object"};
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it.key() != "scenes" && it.key() != "settings" && it.key() != "templates" &&
        it.key() != "materials")
      throw LoadError{file + ": unknown key \"" + it.key() + "\""};
  if (!m.contains("scenes") || !m["scenes"].is_array() || m["scenes"].empty())
    throw LoadError{file + ": \"scenes\" must list the scene files in build order"};
  if (m.contains("settings")) ReadConfig(m["settings"], build.config, file);
  // Scene and template paths are relative to the manifest's folder, not the working directory:
  // "scenes/a.json" in content/build.json is content/scenes/a.json.
  const fs::path dir = manifest.parent_path();
  for (const json& s : m["scenes"]) {
    if (!s.is_string()) throw LoadError{file + ": each scene entry must be a file path"};
    SceneFile scene;
    scene.path = dir / s.get<std::string>();
    scene.data = ReadJsonFile(scene.path);
    if (!scene.data.is_object() || !scene.data.contains("name") || !scene.data["name"].is_string())
      throw LoadError{scene.path.string() + ": a scene needs a string \"name\""};
    scene.name = scene.data["name"].get<std::string>();
    scene.look = ReadSceneLook(scene.data, scene.path.string());
    // Checked before the scene is added, or it would find itself. IndexOf returns the first match,
    // so a second scene of the same name could never be found by it.
    if (build.IndexOf(scene.name) >= 0)
      throw LoadError{scene.path.string() + ": scene name '" + scene.name + "' is used twice"};
    build.scenes.push_back(std::move(scene));
  }
  if (m.contains("materials")) ReadMaterials(m["materials"], build, file);
  if (m.contains("templates")) {
    const json& t = m["templates"];
    if (!t.is_array()) throw LoadError{file + ": \"templates\" must be a list of template files"};
    for (const json& entry : t) {
      if (!entry.is_string()) throw LoadError{file + ": each template entry must be a file path"};
      fs::path path = dir / entry.get<std::string>();
      json desc = ReadJsonFile(path);
      if (!desc.is_object() || !desc.contains("id") || !desc["id"].is_string())
        throw LoadError{path.string() + ": a template is one object with a string \"id\""};
      // Copied out because desc is moved into the map below, while the id is still needed as the
      // key for its file.
      const std::string id = desc["id"].get<std::string>();
      if (build.templates.count(id))
        throw LoadError{path.string() + ": template id '" + id +
                        "' is used by an earlier template file too"};
      build.templates[id] = std::move(desc);
      build.templateFiles[id] = path;
    }
  }
  // Has to wait until here: the scenes were read before the templates their objects may refer to.
  for (SceneFile& scene : build.scenes)
    if (scene.data.contains("objects"))
      UnfoldPlacements(scene.data["objects"], build.templates, scene.path.string());
  return build;
}

// Takes the settings and materials as given, without the checks ReadBuild makes, and does not look
// for repeated scene names. templateFiles stays empty because no files are involved.
Build MakeBuild(std::vector<json> scenes, BuildConfig config, std::map<std::string, json> templates,
                std::map<std::string, BuildMaterial> materials) {
  Build build;
  build.manifest = "test-build";
  build.config = std::move(config);
  build.templates = std::move(templates);
  build.materials = std::move(materials);
  for (json& s : scenes) {
    SceneFile f;
    // An unnamed scene is called after its place, counted from 0: the third becomes "scene2". The
    // made-up path serves only to name the scene in messages.
    f.name = s.value("name", "scene" + std::to_string(build.scenes.size()));
    f.path = f.name + ".json";
    f.look = ReadSceneLook(s, f.path.string());
    // Moved only after the name and look have been read from s.
    f.data = std::move(s);
    if (f.data.is_object() && f.data.contains("objects"))
      UnfoldPlacements(f.data["objects"], build.templates, f.path.string());
    build.scenes.push_back(std::move(f));
  }
  return build;
}

// For content/build.json this is content/sounds. The path is only put together; whether the folder
// exists is not checked.
fs::path SoundsDirOf(const Build& build) { return build.manifest.parent_path() / "sounds"; }

}  // namespace fp::engine
