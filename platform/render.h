#pragma once
// Rendering as the game touches it: materials with named properties, mesh renderers,
// and post-process effects on cameras. Headless, property writes are trace events.
#include <map>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/component.h"
#include "platform/maths.h"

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
  /// Texture names by property, as last written.
  const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

  /// Which object owns this material, for the trace.
  SceneObject owner;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::string, std::less<>> textures_;
};

/// The unit-sized shapes a mesh renderer draws, scaled by the object's world scale:
/// box 1 x 1 x 1 centred; sphere of diameter 1; capsule and cylinder of diameter 1 and
/// height 2 along y; plane 1 x 1 in xz facing +y.
enum class Primitive { None, Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  static void Describe(Describer<MeshRenderer>& d);
  Primitive mesh = Primitive::Box;
  Color color{1, 1, 1, 1};     ///< surface colour, unless the material gives one
  Color emission{0, 0, 0, 1};  ///< light of its own, unless the material gives one
  /// The build material of this name, when the build has one, replaces `color` and
  /// `emission`; a name the build does not list leaves them standing.
  const MaterialAsset& material() const { return material_; }
  void SetMaterial(const MaterialAsset& m);

 private:
  MaterialAsset material_;
};

enum class LightType { Directional, Point };

/// A light of the scene. A directional light shines along its object's forward (+z
/// turned by the world rotation) everywhere; a point light shines from its object's
/// position and fades out at `range`.
class Light : public Component {
 public:
  static constexpr const char* kTypeName = "Light";
  static void Describe(Describer<Light>& d);
  LightType lightType = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;  ///< scene units; point lights only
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
