#pragma once
// Assets are named by string in scene files; the headless runtime keeps only the name.
#include <string>

namespace fp {

struct AudioClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};
struct Font {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const Font&, const Font&) = default;
};
struct Texture {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const Texture&, const Texture&) = default;
};
struct Shader {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const Shader&, const Shader&) = default;
};
/// A material asset by name (assigned to mesh renderers).
struct MaterialAsset {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const MaterialAsset&, const MaterialAsset&) = default;
};
/// A template object that can be copied into the scene: a template of the build or
/// an object of the scene, by id.
struct ObjectTemplate {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const ObjectTemplate&, const ObjectTemplate&) = default;
};

}  // namespace fp
