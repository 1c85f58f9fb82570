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
// Hooks are the virtuals a class overrides (see hooks.h); the frame loop calls only
// the hooks a class has. Scene loading, call lists, buttons, sliders, animation events,
// messages and `fpmission components` all read this one description.
#include <array>
#include <functional>
#include <memory>
#include <new>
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
#include "platform/field_codecs.h"

namespace fp {

struct FieldInfo {
  std::string name;
  std::string type;
  std::function<void(Component&, const Json&, FieldContext&)> read;  ///< throws FieldError
  std::function<void(const Component&, Json&)> writeTo;
  std::function<void(Component&)> stamp;  ///< gives reference fields their name
  /// False for a behaviour's private state: shown by --dump-state and listed as
  /// read-only, but refused in scene files.
  bool levelData = true;

  /// The field's value on `c` as a scene file writes it.
  Json write(const Component& c) const;
  /// What a new object holds before the scene's values are applied.
  const Json& defaultValue() const { return *default_; }
  std::shared_ptr<const Json> default_;  ///< set by the registry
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
  std::function<void(Json&)> writeTo;
  std::function<void()> reset;  ///< back to the class initialiser's value
  /// The counter's value now.
  Json get() const;
};

/// What a class needs of its level data, as `fpmission check` reads it. Every need
/// says in words what stops working in play when the level data gets it wrong.
struct LevelNeeds {
  /// Editor-set references that a hook or operation uses without testing them; a
  /// list must have no empty slot. With `usedBy`, only when the scene calls one of
  /// those operations.
  struct References {
    std::vector<std::string> fields;
    std::string consequence;
    std::vector<std::string> usedBy;
  };
  /// A component fetched at run time from the own object, or from the object the
  /// field `on` names; with `when`, only while that field is set.
  struct Component {
    std::string component;  ///< a class name, or a kind ("Collider")
    std::string consequence;
    std::string on;
    std::string when;
  };
  /// A string field holding a scene name that `loadingOp` loads.
  struct SceneName {
    std::string field;
    std::string loadingOp;
  };
  /// A message sent by name: `opField` names the operation, `targetField` the receiver.
  struct Message {
    std::string opField;
    std::string targetField;
  };

  std::vector<References> references;
  std::vector<Component> components;
  std::vector<SceneName> sceneNames;
  std::vector<std::string> sceneArgumentOps;  ///< operations whose argument is a scene name
  std::vector<Message> messages;
  std::string missionTag;  ///< a mission counter: completes when no active object carries it
  std::string propTag;     ///< the crosshair interaction calls `propOp` on objects so tagged
  std::string propOp;
  std::string findsPlayer;  ///< what fails when no player is found through the main camera
  std::string findsPlayerWhen;
  bool levelExit = false;  ///< fades out through its `animator` and loads the next level
  std::string kind;        ///< a kind of component the class is one of ("Collider")
  /// What the class takes or uses along its object's view: objects tagged `tag` (every
  /// tag a class uses through the crosshair, with `props`) up to `reach` units away,
  /// or as far as its field `reachField` says.
  struct ViewReach {
    std::string tag;
    float reach = 0;
    std::string reachField;
    bool props = false;
  };
  std::vector<ViewReach> viewReaches;
};

struct ClassInfo {
  std::string name;
  const void* type = nullptr;  ///< one address per C++ class: tells two classes of one name apart
  bool isBehaviour = false;
  bool runsInEditMode = false;
  std::function<std::unique_ptr<Component>()> create;
  /// The room a component of the class takes, and making one in such a room: the
  /// loaded level keeps its components side by side in blocks of rooms.
  std::size_t size = 0;
  std::size_t align = 0;
  Component* (*construct)(void* room) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<SequenceInfo> sequences;
  std::vector<CounterInfo> counters;
  LevelNeeds needs;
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
    f.writeTo = [member](const Component& c, Json& out) {
      FieldCodec<V>::Write(static_cast<const T&>(c).*member, out);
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
    detail::EnumValues table;
    for (const auto& [n, e] : values) table.emplace_back(n, static_cast<int>(e));
    f.read = [member, table](Component& c, const Json& j, FieldContext&) {
      static_cast<T&>(c).*member = static_cast<E>(detail::ReadEnum(j, table));
    };
    f.writeTo = [member, table](const Component& c, Json& out) {
      detail::WriteEnum(static_cast<int>(static_cast<const T&>(c).*member), table, out);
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
    info_.counters.push_back({name, [counter](Json& out) { FieldCodec<V>::Write(*counter, out); },
                              [counter, initial] { *counter = initial; }});
    return *this;
  }

  // ---- what the level data must give the class (read by `fpmission check`) ----

  /// References the class uses without testing them; `consequence` says what stops
  /// working when one is empty. With `usedBy`, needed only when the scene calls one
  /// of those operations.
  Describer& Needs(std::vector<std::string> fields, const char* consequence,
                   std::vector<std::string> usedBy = {}) {
    info_.needs.references.push_back({std::move(fields), consequence, std::move(usedBy)});
    return *this;
  }
  /// A component the class fetches from its own object, or from the object that the
  /// field `on` names; with `when`, only while that field is set.
  Describer& NeedsComponent(const char* component, const char* consequence, const char* on = "",
                            const char* when = "") {
    info_.needs.components.push_back({component, consequence, on, when});
    return *this;
  }
  /// A string field naming the scene that `loadingOp` loads.
  Describer& SceneName(const char* field, const char* loadingOp) {
    info_.needs.sceneNames.push_back({field, loadingOp});
    return *this;
  }
  /// An operation whose argument is the name of the scene it loads.
  Describer& SceneNameArgument(const char* op) {
    info_.needs.sceneArgumentOps.push_back(op);
    return *this;
  }
  /// Sends the operation named by `opField` to the object named by `targetField`.
  Describer& SendsMessage(const char* opField, const char* targetField) {
    info_.needs.messages.push_back({opField, targetField});
    return *this;
  }
  /// A mission counter watching `tag`.
  Describer& CountsTag(const char* tag) {
    info_.needs.missionTag = tag;
    return *this;
  }
  /// Objects tagged `tag` are used through the crosshair, which calls `op` on this class.
  Describer& UsedThroughTag(const char* tag, const char* op) {
    info_.needs.propTag = tag;
    info_.needs.propOp = op;
    return *this;
  }
  /// Finds the player through the main camera; `consequence` says what fails without.
  Describer& FindsPlayer(const char* consequence, const char* when = "") {
    info_.needs.findsPlayer = consequence;
    info_.needs.findsPlayerWhen = when;
    return *this;
  }
  /// Takes or uses objects tagged `tag` that its object looks at from up to `reach`
  /// units (or its field `reachField`), so they must lie within that of a player's eyes.
  Describer& ReachesByView(const char* tag, float reach, const char* reachField = "") {
    info_.needs.viewReaches.push_back({tag, reach, reachField, false});
    return *this;
  }
  /// Uses, up to `reach` units along its object's view, every object tagged for a class
  /// used through the crosshair (UsedThroughTag).
  Describer& ReachesPropsByView(float reach) {
    info_.needs.viewReaches.push_back({"", reach, "", true});
    return *this;
  }
  /// A level exit: fades out through its `animator` field and loads the next level.
  Describer& LevelExit() {
    info_.needs.levelExit = true;
    return *this;
  }
  /// The class is one of a kind of component that a need may name ("Collider").
  Describer& Kind(const char* kind) {
    info_.needs.kind = kind;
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
    info->size = sizeof(T);
    info->align = alignof(T);
    info->construct = [](void* room) -> Component* { return ::new (room) T(); };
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
