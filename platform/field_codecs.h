#pragma once
// Field codecs: how a field type reads from and writes to scene files. Game code
// sees only these declarations and never the JSON library: the readers live in
// the runtime (engine/field_codecs.cpp), where every value is checked against
// its type (whole numbers and numbers by the range of their C++ type,
// enumerations by their names and values, lists element by element).
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/arg.h"
#include "platform/assets.h"
#include "platform/call_list.h"
#include "platform/component.h"
#include "platform/maths.h"

namespace fp {

using Json = nlohmann::json;

/// A scene file's value could not be applied to a field.
struct FieldError {
  std::string message;
};

/// What a field reader may look up while a scene or template is being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// The object with this id in the scene being loaded, or an empty handle.
  virtual SceneObject FindObject(const std::string& id) = 0;
  /// Whether a template of this name can be copied (build template or scene object).
  virtual bool HasTemplate(const std::string& name) = 0;
};

template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
Json ArgToJson(const Arg& a);
Arg ArgFromJson(const Json& j);
void ReadObjectRef(SceneObject& out, const Json& j, FieldContext& ctx);
void ReadCallList(CallList& out, const Json& j, FieldContext& ctx);
Json WriteCallList(const CallList& list);
Json WriteObject(SceneObject o);
void WriteObjectTo(SceneObject o, Json& out);
[[noreturn]] void FailType(const Json& j, const char* expected);
[[noreturn]] void FailNoComponent(SceneObject o, const char* component);
/// Reads a list: `resize` makes room for its length, `element` reads entry i. A
/// fault of an entry names its index.
void ReadList(const Json& j, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const Json&)>& element);
void WriteList(Json& out, std::size_t count,
               const std::function<void(std::size_t, Json&)>& element);
/// An enumeration's authored names and their values.
using EnumValues = std::vector<std::pair<std::string, int>>;
/// One of the names, or one of the listed values; anything else is refused.
int ReadEnum(const Json& j, const EnumValues& values);
void WriteEnum(int value, const EnumValues& values, Json& out);
}  // namespace detail

/// The codec of a type the runtime reads and writes.
template <class V>
struct ValueCodec {
  static void Read(V& v, const Json& j, FieldContext& ctx);
  static void Write(const V& v, Json& out);
};

template <>
struct FieldCodec<bool> : ValueCodec<bool> {
  static const char* Type() { return "bool"; }
};
template <>
struct FieldCodec<int> : ValueCodec<int> {
  static const char* Type() { return "int"; }
};
template <>
struct FieldCodec<float> : ValueCodec<float> {
  static const char* Type() { return "float"; }
};
template <>
struct FieldCodec<std::string> : ValueCodec<std::string> {
  static const char* Type() { return "string"; }
};
template <>
struct FieldCodec<Vec3> : ValueCodec<Vec3> {
  static const char* Type() { return "vector3"; }
};
template <>
struct FieldCodec<Vec2> : ValueCodec<Vec2> {
  static const char* Type() { return "vector2"; }
};
template <>
struct FieldCodec<Color> : ValueCodec<Color> {
  static const char* Type() { return "color"; }
};
template <>
struct FieldCodec<Quat> : ValueCodec<Quat> {
  static const char* Type() { return "rotation"; }  // Euler degrees in files
};

// Assets named by string: clips, fonts, textures, shaders, materials, templates.
template <>
struct FieldCodec<AudioClip> : ValueCodec<AudioClip> {
  static const char* Type() { return "audio clip"; }
};
template <>
struct FieldCodec<Font> : ValueCodec<Font> {
  static const char* Type() { return "font"; }
};
template <>
struct FieldCodec<Texture> : ValueCodec<Texture> {
  static const char* Type() { return "texture"; }
};
template <>
struct FieldCodec<Shader> : ValueCodec<Shader> {
  static const char* Type() { return "shader"; }
};
template <>
struct FieldCodec<MaterialAsset> : ValueCodec<MaterialAsset> {
  static const char* Type() { return "material"; }
};
template <>
struct FieldCodec<ObjectTemplate> : ValueCodec<ObjectTemplate> {
  static const char* Type() { return "template"; }
};
template <>
struct FieldCodec<CallList> : ValueCodec<CallList> {
  static const char* Type() { return "call list"; }
};
template <>
struct FieldCodec<ObjectRef> : ValueCodec<ObjectRef> {
  static const char* Type() { return "object"; }
  static void Stamp(ObjectRef& v, const char* name) { v.set_field(name); }
};
template <class X>
struct FieldCodec<Ref<X>> {
  static std::string Type() { return std::string(X::kTypeName) + " component"; }
  static void Read(Ref<X>& v, const Json& j, FieldContext& ctx) {
    SceneObject o;
    detail::ReadObjectRef(o, j, ctx);
    if (!o) {
      v = Ref<X>();
      return;
    }
    Ref<X> found = o.GetComponent<X>();
    if (!found.raw()) detail::FailNoComponent(o, X::kTypeName);
    v = found;
  }
  static void Write(const Ref<X>& v, Json& out) { detail::WriteObjectTo(v.owner(), out); }
  static void Stamp(Ref<X>& v, const char* name) { v.set_field(name); }
};
template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Type() { return std::string("list of ") + FieldCodec<V>::Type(); }
  static void Read(std::vector<V>& v, const Json& j, FieldContext& ctx) {
    detail::ReadList(
        j,
        [&v](std::size_t n) {
          v.clear();
          v.resize(n);
        },
        [&v, &ctx](std::size_t i, const Json& e) { FieldCodec<V>::Read(v[i], e, ctx); });
  }
  static void Write(const std::vector<V>& v, Json& out) {
    detail::WriteList(out, v.size(),
                      [&v](std::size_t i, Json& e) { FieldCodec<V>::Write(v[i], e); });
  }
};

}  // namespace fp
