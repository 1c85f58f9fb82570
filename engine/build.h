#pragma once
// A build: the scenes in build-index order and the build's settings, read from a
// build manifest (build.json) and its scene files.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fp::engine {

struct BuildConfig {
  float fixedStep = 0.02f;      ///< physics step, scaled seconds
  int maxStepsPerFrame = 8;     ///< physics steps one frame may run at most
  bool raysHitTriggers = true;  ///< whether trigger volumes stop rays
  int screenWidth = 1280;       ///< pixels
  int screenHeight = 720;
  std::map<std::string, std::string> strings;  ///< named settings (outside addresses, ...)
};

struct SceneFile {
  std::string name;
  std::filesystem::path path;
  nlohmann::json data;  ///< the parsed file
};

struct Build {
  std::filesystem::path manifest;
  std::vector<SceneFile> scenes;
  std::map<std::string, nlohmann::json> templates;  ///< object descriptions by template name
  BuildConfig config;

  int IndexOf(const std::string& scene) const;  ///< -1 when not in the build
};

/// A file that cannot be used, with where: "level1.json: object 'ammo1', field 'onDie': ...".
struct LoadError {
  std::string message;
};

/// Reads and checks a manifest and every scene file it names (structure only; fields
/// are checked when a scene is instantiated, see SceneLoader::Check). Throws LoadError.
Build ReadBuild(const std::filesystem::path& manifest);

/// A build made in code (tests): scenes given as JSON.
Build MakeBuild(std::vector<nlohmann::json> scenes, BuildConfig config = {},
                std::map<std::string, nlohmann::json> templates = {});

}  // namespace fp::engine
