// The class registry and the codecs that read scene values into fields.
#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/describe.h"
#include "platform/missing_reference.h"

namespace fp {

// Throws on every path. A field name wins over the fallback, and with neither the message says "a
// reference".
void ThrowMissing(const char* field, const char* fallback) {
  if (field) throw MissingReference{std::string("field ") + field};
  throw MissingReference{std::string("a ") + (fallback ? fallback : "reference")};
}

// Only index and generation are kept, not a pointer, so the argument may outlive its object;
// AsObject rebuilds the handle, and Describe asks whether it is still alive before using its name.
Arg Arg::Object(const SceneObject& o) {
  Arg a;
  a.kind = Kind::Object;
  a.objectIndex = o.Id().index;
  a.objectGeneration = o.Id().generation;
  return a;
}

SceneObject Arg::AsObject() const { return SceneObject(ObjectId{objectIndex, objectGeneration}); }

std::string Arg::Describe() const {
  switch (kind) {
    case Kind::None:
      return "";
    case Kind::Bool:
      return b ? "true" : "false";
    case Kind::Int:
      return std::to_string(i);
    case Kind::Float:
      return fmt::format("{}", f);
    case Kind::String:
      return "\"" + s + "\"";
    case Kind::Object: {
      SceneObject o = AsObject();
      return o.Alive() ? "object '" + o.Name() + "'" : "a destroyed object";
    }
  }
  return "";
}

template <>
Arg ArgTo<Arg>(const Arg& a) {
  return a;
}
// The ArgTo conversions share one rule: an argument of kind None becomes the type's empty value,
// and a kind that does not fit throws FieldError with the argument described. Only the two number
// types convert into each other.
template <>
std::string ArgTo<std::string>(const Arg& a) {
  if (a.kind == Arg::Kind::String) return a.s;
  if (a.kind == Arg::Kind::None) return "";
  throw FieldError{"expects a string argument, got " + a.Describe()};
}
template <>
float ArgTo<float>(const Arg& a) {
  switch (a.kind) {
    case Arg::Kind::Float:
      return a.f;
    case Arg::Kind::Int:
      return static_cast<float>(a.i);
    case Arg::Kind::None:
      return 0.0f;
    default:
      throw FieldError{"expects a number argument, got " + a.Describe()};
  }
}
template <>
int ArgTo<int>(const Arg& a) {
  switch (a.kind) {
    case Arg::Kind::Int:
      return a.i;
    case Arg::Kind::Float:
      // The fraction is dropped towards zero: 2.9 becomes 2 and -2.9 becomes -2.
      return static_cast<int>(a.f);
    case Arg::Kind::None:
      return 0;
    default:
      throw FieldError{"expects a whole-number argument, got " + a.Describe()};
  }
}
template <>
bool ArgTo<bool>(const Arg& a) {
  if (a.kind == Arg::Kind::Bool) return a.b;
  if (a.kind == Arg::Kind::None) return false;
  throw FieldError{"expects true or false, got " + a.Describe()};
}
template <>
SceneObject ArgTo<SceneObject>(const Arg& a) {
  if (a.kind == Arg::Kind::Object) return a.AsObject();
  if (a.kind == Arg::Kind::None) return SceneObject();
  throw FieldError{"expects an object argument, got " + a.Describe()};
}

namespace detail {

// Never returns normally; ArgFromJson relies on this, having no return after its last call.
void FailType(const Json& j, const char* expected) {
  throw FieldError{fmt::format("expected {}, found {}", expected, j.dump())};
}

Json ArgToJson(const Arg& a) {
  switch (a.kind) {
    case Arg::Kind::Bool:
      return a.b;
    case Arg::Kind::Int:
      return a.i;
    case Arg::Kind::Float:
      return a.f;
    case Arg::Kind::String:
      return a.s;
    case Arg::Kind::Object:
      return WriteObject(a.AsObject());
    case Arg::Kind::None:
      break;
  }
  return nullptr;
}

Arg ArgFromJson(const Json& j) {
  if (j.is_boolean()) return Arg::Bool(j.get<bool>());
  // Must come before is_number, which is true for integers as well: 3 becomes an Int, 3.0 a Float.
  if (j.is_number_integer()) return Arg::Int(j.get<int>());
  if (j.is_number()) return Arg::Float(j.get<float>());
  if (j.is_string()) return Arg::String(j.get<std::string>());
  if (j.is_null()) return Arg();
  FailType(j, "a string, number or true/false argument");
}

Json WriteObject(SceneObject o) { return o.Alive() ? Json(o.Name()) : Json(); }

// JSON null is a valid empty reference, while an id that finds nothing is an error. `out` is
// assigned before that check, so it no longer holds its earlier value when the error is thrown.
void ReadObjectRef(SceneObject& out, const Json& j, FieldContext& ctx) {
  if (j.is_null()) {
    out = SceneObject();
    return;
  }
  if (!j.is_string()) FailType(j, "an object id");
  out = ctx.FindObject(j.get<std::string>());
  if (!out) throw FieldError{"no object with id '" + j.get<std::string>() + "' in this scene"};
}

CallEntry ReadCall(const Json& e, FieldContext& ctx) {
  {
    if (!e.is_object() || !e.contains("target") || !e.contains("op"))
      throw FieldError{"each call needs \"target\" and \"op\": " + e.dump()};
    CallEntry entry;
    SceneObject target;
    ReadObjectRef(target, e["target"], ctx);
    entry.target = target;
    if (!e["op"].is_string()) FailType(e["op"], "an operation name");
    entry.op = e["op"].get<std::string>();
    if (e.contains("component")) {
      if (!e["component"].is_string()) FailType(e["component"], "a component class name");
      entry.component = e["component"].get<std::string>();
    }
    // A missing "arg" leaves the entry's argument unset, whereas an explicit null sets one of kind
    // None. WriteCallList keeps the two apart by writing "arg" only when it is set.
    if (e.contains("arg")) entry.arg = ArgFromJson(e["arg"]);
    // The target must offer the operation: a call list naming nothing is a bad file.
    bool found = false, privateOnly = false;
    for (Component* c : target.Components()) {
      const ClassInfo& cls = c->classInfo();
      // Without a component name every component of the target is searched, and one that offers
      // the operation is enough.
      if (!entry.component.empty() && cls.name != entry.component) continue;
      if (cls.FindOp(entry.op)) found = true;
      // FindMessageOp matches public operations too, so this flag means "private" only while
      // `found` is false, which is why the test below checks both.
      if (cls.FindMessageOp(entry.op)) privateOnly = true;
    }
    // The trailing space lets the name drop out of the messages cleanly when no component was
    // given.
    const std::string named = entry.component.empty() ? "" : entry.component + " ";
    if (!found && privateOnly)
      throw FieldError{
          fmt::format("{}operation '{}' of object '{}' is private: only messages "
                      "and animation events reach it",
                      named, entry.op, target.Name())};
    if (!found)
      throw FieldError{
          fmt::format("object '{}' has no {}operation '{}'", target.Name(), named, entry.op)};
    return entry;
  }
}

// The old entries go before the first call is read, so a failure part way leaves the calls read so
// far in `out`. The error is thrown again with the call's position, counted from 0.
void ReadCallList(CallList& out, const Json& j, FieldContext& ctx) {
  if (!j.is_array()) FailType(j, "a list of calls");
  out.entries.clear();
  for (std::size_t i = 0; i < j.size(); ++i) {
    try {
      out.entries.push_back(ReadCall(j[i], ctx));
    } catch (const FieldError& e) {
      throw FieldError{fmt::format("{} (call {} of the list)", e.message, i)};
    }
  }
}

Json WriteCallList(const CallList& list) {
  Json out = Json::array();
  for (const CallEntry& e : list.entries) {
    Json j{{"target", WriteObject(e.target.raw())}, {"op", e.op}};
    // Left out when empty, since ReadCall takes a missing component to mean any component of the
    // target.
    if (!e.component.empty()) j["component"] = e.component;
    if (e.arg) j["arg"] = ArgToJson(*e.arg);
    out.push_back(j);
  }
  return out;
}

}  // namespace detail

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
// A message-only operation is passed over and not taken as the answer, so a public one of the same
// name further on is still found.
const OpInfo* ClassInfo::FindOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n && !o.messageOnly) return &o;
  return nullptr;
}
// Takes any operation of that name, public or message-only, and returns the first.
const OpInfo* ClassInfo::FindMessageOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}
const SequenceInfo* ClassInfo::FindSequence(std::string_view n) const {
  for (const auto& s : sequences)
    if (s.name == n) return &s;
  return nullptr;
}

// Each class is held by its own unique_ptr, so a returned pointer stays good when later
// registrations grow the list.
const ClassInfo* Registry::Find(std::string_view name) const {
  for (const auto& c : classes_)
    if (c->name == name) return c.get();
  return nullptr;
}

// Registering the same type again under its name does nothing and drops the new info; a different
// type under a taken name throws, since Find could only return one of them.
void Registry::AddInfo(std::unique_ptr<ClassInfo> info) {
  if (const ClassInfo* old = Find(info->name)) {
    if (old->type == info->type) return;
    throw std::logic_error("two component classes registered as '" + info->name + "'");
  }
  // Defaults are what a new object holds before the scene's values are applied.
  std::unique_ptr<Component> probe = info->create();
  // Each default is read from a freshly created component and kept as JSON, so it outlives the
  // probe. This has to happen before `info` is moved into the list below.
  for (FieldInfo& f : info->fields) f.default_ = std::make_shared<const Json>(f.write(*probe));
  classes_.push_back(std::move(info));
}

void Registry::ResetCounters() const {
  for (const auto& c : classes_)
    for (const auto& counter : c->counters) counter.reset();
}

// Built on the first call, so static initialisers in other source files can use it whatever order
// they run in.
Registry& GlobalRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace fp
