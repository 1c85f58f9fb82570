#pragma once
// A build: the scenes in build-index order and the build's settings, read from a
// build manifest (build.json) and its scene files.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/maths.h"

namespace fp::engine {

/// Bounds of the build settings, so that no value wraps or stalls a frame.
constexpr float kMinFixedStep = 1e-4f;  ///< seconds
constexpr float kMaxFixedStep = 1.0f;   ///< seconds
constexpr int kMaxStepsPerFrame = 1000;
constexpr int kMaxScreenSide = 16384;  ///< pixels

struct BuildConfig {
  float fixedStep = 0.02f;      ///< physics step, scaled seconds
  int maxStepsPerFrame = 8;     ///< physics steps one frame may run at most
  bool raysHitTriggers = true;  ///< whether trigger volumes stop rays
  int screenWidth = 1280;       ///< pixels
  int screenHeight = 720;
  std::map<std::string, std::string> strings;  ///< named settings (outside addresses, ...)
};

/// A build material: the look a mesh renderer takes when it names the material.
struct BuildMaterial {
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};
};

/// The light and the clear colour of a scene (the scene file's "ambient" and "sky").
struct SceneLook {
  Color ambient{0.25f, 0.25f, 0.3f, 1};
  Color sky{0.45f, 0.6f, 0.8f, 1};
};

struct SceneFile {
  std::string name;
  std::filesystem::path path;
  nlohmann::json data;  ///< the parsed file
  SceneLook look;
};

struct Build {
  std::filesystem::path manifest;
  std::vector<SceneFile> scenes;
  std::map<std::string, nlohmann::json> templates;  ///< object descriptions by template name
  std::map<std::string, BuildMaterial> materials;   ///< the manifest's "materials", by name
  std::map<std::string, std::filesystem::path> templateFiles;  ///< where each was read
  BuildConfig config;

  int IndexOf(const std::string& scene) const;  ///< -1 when not in the build
};

/// A file that cannot be used, with where: "level1.json: object 'ammo1', field 'onDie': ...".
struct LoadError {
  std::string message;
};

/// Reads and checks a manifest and every scene file it names (structure only; fields
/// are checked when a scene is instantiated, see Engine::CheckScene). Throws LoadError.
Build ReadBuild(const std::filesystem::path& manifest);

/// A build made in code (tests): scenes given as JSON.
Build MakeBuild(std::vector<nlohmann::json> scenes, BuildConfig config = {},
                std::map<std::string, nlohmann::json> templates = {},
                std::map<std::string, BuildMaterial> materials = {});

/// A scene's "ambient" and "sky" colours ([r, g, b] or [r, g, b, a]; the defaults
/// when absent). Throws LoadError naming `file` and the key.
SceneLook ReadSceneLook(const nlohmann::json& scene, const std::string& file);

}  // namespace fp::engine
