#pragma once
// Registration: each component class states, in one block beside the class, its
// authored name, its fields, operations, named sequences and class-wide counters:
//
//   void AmmoCollect::Describe(fp::Describer<AmmoCollect>& d) {
//     d.Field("onDie", &AmmoCollect::onDie)
//      .Field("ammoSound", &AmmoCollect::ammoSound)
//      .Sequence("waitForAnim", &AmmoCollect::waitForAnim);
//   }
//
// Hooks are found by their names (see behaviour.h); the frame loop calls only the
// hooks a class has. Scene loading, call lists, buttons, sliders, animation events,
// messages and `fpmission components` all read this one description.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/arg.h"
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/call_list.h"
#include "platform/component.h"

namespace fp {

using Json = nlohmann::json;
class Collider;
struct RenderImage;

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

struct FieldInfo {
  std::string name;
  std::string type;
  Json defaultValue;
  std::function<void(Component&, const Json&, FieldContext&)> read;  ///< throws FieldError
  std::function<Json(const Component&)> write;
  std::function<void(Component&)> stamp;  ///< gives reference fields their name
  /// False for a behaviour's private state: shown by --dump-state and listed as
  /// read-only, but refused in scene files.
  bool levelData = true;
};

struct OpInfo {
  std::string name;
  std::string param;  ///< parameter type, empty for none
  std::function<void(Component&, const Arg&)> call;
  /// A private operation: messages and animation events reach it; call lists,
  /// buttons and sliders do not.
  bool messageOnly = false;
};

struct SequenceInfo {
  std::string name;
  std::string param;
  std::function<Sequence(Component&, const Arg&)> make;
};

struct CounterInfo {
  std::string name;
  std::function<Json()> get;
  std::function<void()> reset;  ///< back to the class initialiser's value
};

struct ClassInfo {
  std::string name;
  const void* type = nullptr;  ///< one address per C++ class: tells two classes of one name apart
  bool isBehaviour = false;
  bool runsInEditMode = false;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<SequenceInfo> sequences;
  std::vector<CounterInfo> counters;
  std::array<bool, kHookCount> has{};  ///< which hooks the class overrides
  /// Callers of the hooks without arguments that the class overrides, for the hook
  /// lists of the frame loop; the others are called where their arguments are.
  std::array<void (*)(Component&), kHookCount> hooks{};

  const FieldInfo* FindField(std::string_view n) const;
  /// First public operation of that name: what call lists, buttons and sliders reach.
  const OpInfo* FindOp(std::string_view n) const;
  /// First operation of that name, private ones included: what a message reaches.
  const OpInfo* FindMessageOp(std::string_view n) const;
  const SequenceInfo* FindSequence(std::string_view n) const;
  bool HasHook(Hook h) const { return has[static_cast<int>(h)]; }
};

/// Converts a message or call-list argument to an operation's parameter type.
/// Throws FieldError when it cannot.
template <class A>
A ArgTo(const Arg& arg);
template <>
Arg ArgTo<Arg>(const Arg&);
template <>
std::string ArgTo<std::string>(const Arg&);
template <>
float ArgTo<float>(const Arg&);
template <>
int ArgTo<int>(const Arg&);
template <>
bool ArgTo<bool>(const Arg&);
template <>
SceneObject ArgTo<SceneObject>(const Arg&);

// ---- field codecs: how a field type reads from and writes to scene JSON ----

template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
Json ArgToJson(const Arg& a);
Arg ArgFromJson(const Json& j);
void ReadObjectRef(SceneObject& out, const Json& j, FieldContext& ctx);
void ReadCallList(CallList& out, const Json& j, FieldContext& ctx);
Json WriteCallList(const CallList& list);
Json WriteObject(SceneObject o);
[[noreturn]] void FailType(const Json& j, const char* expected);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static const char* Type() { return "bool"; }
  static void Read(bool& v, const Json& j, FieldContext&) {
    if (!j.is_boolean()) detail::FailType(j, "true or false");
    v = j.get<bool>();
  }
  static Json Write(const bool& v) { return v; }
};
template <>
struct FieldCodec<int> {
  static const char* Type() { return "int"; }
  static void Read(int& v, const Json& j, FieldContext&) {
    if (!j.is_number_integer()) detail::FailType(j, "a whole number");
    v = j.get<int>();
  }
  static Json Write(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
  static const char* Type() { return "float"; }
  static void Read(float& v, const Json& j, FieldContext&) {
    if (!j.is_number()) detail::FailType(j, "a number");
    v = j.get<float>();
  }
  static Json Write(const float& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static const char* Type() { return "string"; }
  static void Read(std::string& v, const Json& j, FieldContext&) {
    if (!j.is_string()) detail::FailType(j, "a string");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec3> {
  static const char* Type() { return "vector3"; }
  static void Read(Vec3& v, const Json& j, FieldContext&) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
      detail::FailType(j, "[x, y, z]");
    v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec2> {
  static const char* Type() { return "vector2"; }
  static void Read(Vec2& v, const Json& j, FieldContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      detail::FailType(j, "[x, y]");
    v = Vec2(j[0].get<float>(), j[1].get<float>());
  }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Color> {
  static const char* Type() { return "color"; }
  static void Read(Color& v, const Json& j, FieldContext&) {
    if (!j.is_array() || (j.size() != 4 && j.size() != 3)) detail::FailType(j, "[r, g, b, a]");
    for (const auto& c : j)
      if (!c.is_number()) detail::FailType(j, "[r, g, b, a]");
    v = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
              j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Quat> {
  static const char* Type() { return "rotation"; }  // Euler degrees in files
  static void Read(Quat& v, const Json& j, FieldContext& ctx) {
    Vec3 e;
    FieldCodec<Vec3>::Read(e, j, ctx);
    v = Euler(e);
  }
  static Json Write(const Quat& v) { return FieldCodec<Vec3>::Write(EulerAngles(v)); }
};

/// Assets named by string: clips, fonts, textures, shaders, materials, templates.
template <class V>
struct NamedAssetCodec {
  static void Read(V& v, const Json& j, FieldContext&) {
    if (j.is_null()) {
      v.name.clear();
      return;
    }
    if (!j.is_string()) detail::FailType(j, "a name");
    v.name = j.get<std::string>();
  }
  static Json Write(const V& v) { return v.name.empty() ? Json() : Json(v.name); }
};
template <>
struct FieldCodec<AudioClip> : NamedAssetCodec<AudioClip> {
  static const char* Type() { return "audio clip"; }
};
template <>
struct FieldCodec<Font> : NamedAssetCodec<Font> {
  static const char* Type() { return "font"; }
};
template <>
struct FieldCodec<Texture> : NamedAssetCodec<Texture> {
  static const char* Type() { return "texture"; }
};
template <>
struct FieldCodec<Shader> : NamedAssetCodec<Shader> {
  static const char* Type() { return "shader"; }
};
template <>
struct FieldCodec<MaterialAsset> : NamedAssetCodec<MaterialAsset> {
  static const char* Type() { return "material"; }
};
template <>
struct FieldCodec<ObjectTemplate> {
  static const char* Type() { return "template"; }
  static void Read(ObjectTemplate& v, const Json& j, FieldContext& ctx) {
    NamedAssetCodec<ObjectTemplate>::Read(v, j, ctx);
    if (!v.name.empty() && !ctx.HasTemplate(v.name))
      throw FieldError{"no template or object named '" + v.name + "'"};
  }
  static Json Write(const ObjectTemplate& v) { return NamedAssetCodec<ObjectTemplate>::Write(v); }
};
template <>
struct FieldCodec<ObjectRef> {
  static const char* Type() { return "object"; }
  static void Read(ObjectRef& v, const Json& j, FieldContext& ctx) {
    SceneObject o;
    detail::ReadObjectRef(o, j, ctx);
    v = o;
  }
  static Json Write(const ObjectRef& v) { return detail::WriteObject(v.raw()); }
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
    if (!found.raw())
      throw FieldError{"object '" + o.Name() + "' has no " + X::kTypeName + " component"};
    v = found;
  }
  static Json Write(const Ref<X>& v) { return detail::WriteObject(v.owner()); }
  static void Stamp(Ref<X>& v, const char* name) { v.set_field(name); }
};
template <>
struct FieldCodec<CallList> {
  static const char* Type() { return "call list"; }
  static void Read(CallList& v, const Json& j, FieldContext& ctx) {
    detail::ReadCallList(v, j, ctx);
  }
  static Json Write(const CallList& v) { return detail::WriteCallList(v); }
};
template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Type() { return std::string("list of ") + FieldCodec<V>::Type(); }
  static void Read(std::vector<V>& v, const Json& j, FieldContext& ctx) {
    if (!j.is_array()) detail::FailType(j, "a list");
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<V>::Read(v[i], j[i], ctx);
  }
  static Json Write(const std::vector<V>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<V>::Write(e));
    return out;
  }
};

template <class V>
concept Stampable = requires(V& v) {
  FieldCodec<V>::Stamp(v, "");
};

namespace detail {
template <class M>
struct MemberFunctionOf;
template <class C, class F>
struct MemberFunctionOf<F C::*> {
  using type = F;
};
/// The function type of a member function pointer, without its class.
template <class M>
using MemberFunction = typename MemberFunctionOf<M>::type;
}  // namespace detail

// ---- the describer ----

template <class T>
class Describer {
 public:
  explicit Describer(ClassInfo& info) : info_(info) {}

  template <class V, class B>
  requires std::is_base_of_v<B, T> Describer& Field(const char* name, V B::*member) {
    FieldInfo f;
    f.name = name;
    f.type = FieldCodec<V>::Type();
    f.read = [member](Component& c, const Json& j, FieldContext& ctx) {
      FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c) {
      return FieldCodec<V>::Write(static_cast<const T&>(c).*member);
    };
    if constexpr (Stampable<V>) {
      f.stamp = [member, name](Component& c) {
        FieldCodec<V>::Stamp(static_cast<T&>(c).*member, name);
      };
    } else if constexpr (requires { typename V::value_type; } && !std::is_same_v<V, std::string>) {
      using E = typename V::value_type;
      if constexpr (Stampable<E>)
        f.stamp = [member, name](Component& c) {
          for (auto& e : static_cast<T&>(c).*member) FieldCodec<E>::Stamp(e, name);
        };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A private field that is the behaviour's own state, not level data: scene files
  /// cannot set it; --dump-state shows it.
  template <class V, class B>
  requires std::is_base_of_v<B, T> Describer& PrivateField(const char* name, V B::*member) {
    Field(name, member);
    info_.fields.back().levelData = false;
    return *this;
  }

  /// An enumeration authored by the names of its values.
  template <class E, class B>
  requires std::is_base_of_v<B, T> Describer& Enum(const char* name, E B::*member,
                                                   std::vector<std::pair<std::string, E>> values) {
    FieldInfo f;
    f.name = name;
    f.type = "one of";
    for (const auto& [n, e] : values) f.type += " " + n;
    f.read = [member, values](Component& c, const Json& j, FieldContext&) {
      if (j.is_string())
        for (const auto& [n, e] : values)
          if (n == j.get<std::string>()) {
            static_cast<T&>(c).*member = e;
            return;
          }
      if (j.is_number_integer()) {
        static_cast<T&>(c).*member = static_cast<E>(j.get<int>());
        return;
      }
      detail::FailType(j, "one of the names listed by `fpmission components`");
    };
    f.write = [member, values](const Component& c) -> Json {
      for (const auto& [n, e] : values)
        if (e == static_cast<const T&>(c).*member) return n;
      return static_cast<int>(static_cast<const T&>(c).*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A private enumeration field (see PrivateField).
  template <class E, class B>
  requires std::is_base_of_v<B, T> Describer& PrivateEnum(
      const char* name, E B::*member, std::vector<std::pair<std::string, E>> values) {
    Enum(name, member, std::move(values));
    info_.fields.back().levelData = false;
    return *this;
  }

  template <class B>
  requires std::is_base_of_v<B, T> Describer& Op(const char* name, void (B::*fn)()) {
    info_.ops.push_back({name, "", [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A, class B>
  requires std::is_base_of_v<B, T> Describer& Op(const char* name, void (B::*fn)(A)) {
    static_assert(!std::is_reference_v<A>,
                  "an operation's parameter is taken by value: a message's argument does not "
                  "outlive the call");
    using P = std::remove_cvref_t<A>;
    info_.ops.push_back({name, ParamName<P>(), [fn](Component& c, const Arg& a) {
                           (static_cast<T&>(c).*fn)(ArgTo<P>(a));
                         }});
    return *this;
  }

  /// A private operation, reached only by messages and animation events.
  template <class F>
  Describer& Message(const char* name, F fn) {
    Op(name, fn);
    info_.ops.back().messageOnly = true;
    return *this;
  }

  template <class B>
  requires std::is_base_of_v<B, T> Describer& Sequence(const char* name, fp::Sequence (B::*fn)()) {
    info_.sequences.push_back(
        {name, "", [fn](Component& c, const Arg&) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A, class B>
  requires std::is_base_of_v<B, T> Describer& Sequence(const char* name, fp::Sequence (B::*fn)(A)) {
    static_assert(!std::is_reference_v<A>,
                  "a sequence's parameter is taken by value: a reference would dangle after "
                  "the first wait");
    using P = std::remove_cvref_t<A>;
    info_.sequences.push_back({name, ParamName<P>(), [fn](Component& c, const Arg& a) {
                                 return (static_cast<T&>(c).*fn)(ArgTo<P>(a));
                               }});
    return *this;
  }

  /// A class-wide counter: held once per class, living across scene loads.
  template <class V>
  Describer& Counter(const char* name, V* counter, V initial) {
    info_.counters.push_back(
        {name, [counter] { return Json(*counter); }, [counter, initial] { *counter = initial; }});
    return *this;
  }

  /// Lets the class run its hooks while a level is open without being played.
  Describer& RunsInEditMode() {
    info_.runsInEditMode = true;
    return *this;
  }

  /// Describes the fields and operations of a base class (effect bases, colliders):
  /// the base's own `DescribeBase` is written once against any derived describer.
  template <class B>
  Describer& Inherit() {
    B::DescribeBase(*this);
    return *this;
  }

 private:
  template <class P>
  static const char* ParamName() {
    if constexpr (std::is_same_v<P, bool>)
      return "bool";
    else if constexpr (std::is_same_v<P, int>)
      return "int";
    else if constexpr (std::is_same_v<P, float>)
      return "float";
    else if constexpr (std::is_same_v<P, std::string>)
      return "string";
    else if constexpr (std::is_same_v<P, SceneObject>)
      return "object";
    else
      return "value";
  }
  ClassInfo& info_;
};

/// All registered component classes, by authored name.
class Registry {
 public:
  template <class T>
  void Add() {
    auto info = std::make_unique<ClassInfo>();
    info->name = T::kTypeName;
    info->type = &kTypeKey<T>;
    info->isBehaviour = std::is_base_of_v<Behaviour, T>;
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    DetectHooks<T>(*info);
    Describer<T> d(*info);
    T::Describe(d);
    AddInfo(std::move(info));
  }
  /// Registering a class again changes nothing; a second class under a name already
  /// taken is refused (std::logic_error), since scene files could not tell them apart.
  const ClassInfo* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<ClassInfo>>& All() const { return classes_; }
  /// Gives every class-wide counter its initial value again (a fresh run).
  void ResetCounters() const;

 private:
  // A hook counts as the class's own when the class (or a base between it and
  // Component) overrides it; one declared with other parameters hides the real
  // hook and is refused here, besides the compiler's own warning.
  template <class T>
  static void DetectHooks(ClassInfo& i) {
#define FP_DETECT_HOOK(name, params, args)                                                      \
  static_assert(std::is_same_v<detail::MemberFunction<decltype(&T::On##name)>,                  \
                               detail::MemberFunction<decltype(&Component::On##name)>>,         \
                "On" #name " must be declared as in Component, with override");                 \
  i.has[static_cast<int>(Hook::name)] =                                                         \
      !std::is_same_v<decltype(&T::On##name), decltype(&Component::On##name)>;                  \
  if constexpr (std::is_same_v<detail::MemberFunction<decltype(&Component::On##name)>, void()>) \
    if (i.has[static_cast<int>(Hook::name)])                                                    \
      i.hooks[static_cast<int>(Hook::name)] = [](Component& c) { static_cast<T&>(c).On##name(); };
    FP_HOOKS(FP_DETECT_HOOK)
#undef FP_DETECT_HOOK
  }
  template <class T>
  static constexpr char kTypeKey = 0;
  void AddInfo(std::unique_ptr<ClassInfo> info);
  std::vector<std::unique_ptr<ClassInfo>> classes_;
};

/// The registry of the running game.
Registry& GlobalRegistry();

}  // namespace fp
