#pragma once
// Rendering as the game touches it: materials with named properties, mesh renderers,
// and post-process effects on cameras. Headless, property writes are trace events.
#include <map>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/component.h"

namespace fp {

/// A material instance with float and texture properties by name.
class Material {
 public:
  std::string name;
  void SetFloat(std::string_view property, float value);
  void SetTexture(std::string_view property, const Texture& texture);
  /// The last value written, or `fallback` if the property was never written.
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  bool HasProperty(std::string_view property) const;
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  /// Which object owns this material, for the trace.
  SceneObject owner;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::string, std::less<>> textures_;
};

class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  static void Describe(Describer<MeshRenderer>& d);
  const MaterialAsset& material() const { return material_; }
  void SetMaterial(const MaterialAsset& m);

 private:
  MaterialAsset material_;
};

/// The camera's picture handed to a post-process effect (headless: a token).
struct RenderImage {
  int width = 0;
  int height = 0;
  std::string lastPass;  ///< shader of the last full-screen pass written into it
};

/// Base of post-process effects: holds a shader and supplies a material made from it.
/// An effect declares `void OnPostProcess(const RenderImage& src, RenderImage& dst)`.
class PostProcessEffect : public Behaviour {
 public:
  Shader shader;
  /// The effect's material, made from `shader` on first use.
  Material& material();

  template <class D>
  static void DescribeBase(D& d) {
    d.Field("shader", &PostProcessEffect::shader);
  }

 private:
  Material material_;
  bool made_ = false;
};

namespace Graphics {
/// One full-screen copy of `src` into `dst` through `material`.
void Blit(const RenderImage& src, RenderImage& dst, const Material& material);
}  // namespace Graphics

}  // namespace fp
