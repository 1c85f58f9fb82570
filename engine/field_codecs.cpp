// How scene files' values become field values. Every reader checks the value
// against its field's type, so a level file cannot put a value into a field that
// its C++ type cannot hold: no whole number that wraps, no enumeration value that
// names nothing, no number beyond a float.
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/describe.h"

namespace fp {

namespace detail {

void WriteObjectTo(SceneObject o, Json& out) { out = WriteObject(o); }

// Always throws, so a caller can treat the component as present on the path that continues.
void FailNoComponent(SceneObject o, const char* component) {
  throw FieldError{fmt::format("object '{}' has no {} component", o.Name(), component)};
}

// Storage is sized before the first element is read, so `element` may write straight into slot
// `i`. If an element fails, the list keeps its new size and the elements already read. An empty
// list still calls `resize(0)`, which is how a field is emptied.
void ReadList(const Json& j, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const Json&)>& element) {
  if (!j.is_array()) FailType(j, "a list");
  resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    try {
      element(i, j[i]);
    } catch (const FieldError& e) {
      // The index counts from 0. In a list of lists the inner call adds its suffix first, so the
      // places read from the innermost outward.
      throw FieldError{fmt::format("{} (element {} of the list)", e.message, i)};
    }
  }
}

void WriteList(Json& out, std::size_t count,
               const std::function<void(std::size_t, Json&)>& element) {
  // Set up front so that a count of 0 writes `[]` and not null. The reference handed to `element`
  // holds only for that call, because the next `emplace_back` may move the array's storage.
  out = Json::array();
  for (std::size_t i = 0; i < count; ++i) element(i, out.emplace_back());
}

// Names are tried first, then whole numbers; anything else, including 1.0, which JSON stores as a
// float, falls through to the error. The number is compared as JSON and not narrowed to int first,
// so 4294967297 does not pass for the value 1.
int ReadEnum(const Json& j, const EnumValues& values) {
  if (j.is_string())
    for (const auto& [name, value] : values)
      if (name == j.get<std::string>()) return value;
  // A number is taken only when it is the value of one of the names.
  if (j.is_number_integer())
    for (const auto& [name, value] : values)
      if (j == Json(value)) return value;
  // Only reached on failure; lists every choice as "name (value)", so the message shows both
  // accepted spellings.
  std::string names;
  for (const auto& [name, value] : values)
    names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", name, value);
  throw FieldError{fmt::format("expected one of {}, found {}", names, j.dump())};
}

// When two names share a value the first in the list is written, which reads back as the same
// value. A value without a name goes out as its number.
void WriteEnum(int value, const EnumValues& values, Json& out) {
  for (const auto& [name, v] : values)
    if (v == value) {
      out = name;
      return;
    }
  out = value;
}

}  // namespace detail

// `out` starts as null, so a writer that sets nothing yields null.
Json FieldInfo::write(const Component& c) const {
  Json out;
  writeTo(c, out);
  return out;
}

Json CounterInfo::get() const {
  Json out;
  writeTo(out);
  return out;
}

namespace {

/// A whole number that fits the integer type I.
template <class I>
I ReadInteger(const Json& j) {
  // True for signed and unsigned whole numbers alike, false for 3.0.
  if (!j.is_number_integer()) detail::FailType(j, "a whole number");
  constexpr auto lo = std::numeric_limits<I>::min();
  constexpr auto hi = std::numeric_limits<I>::max();
  // Each storage kind is compared in its own type. An unsigned number above the int64 maximum
  // would turn negative if read as signed and could seem to fit. For int, 3000000000 takes the
  // first branch and fails against 2147483647, while -5 takes the second and passes.
  const bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                        : j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
  if (!fits)
    throw FieldError{
        fmt::format("{} is out of range: a whole number from {} to {}", j.dump(), lo, hi)};
  return static_cast<I>(j.get<std::int64_t>());
}

/// A number that a float holds without turning into infinity.
float ReadFloat(const Json& j) {
  if (!j.is_number()) detail::FailType(j, "a number");
  const double d = j.get<double>();
  // Checked as a double, before narrowing: 1e39 is a fine double but lies beyond the float maximum
  // of about 3.4e38. Lost precision is accepted, so 0.1 becomes the nearest float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw FieldError{fmt::format("{} is out of range for a number (at most {} either way)",
                                 j.dump(), std::numeric_limits<float>::max())};
  return static_cast<float>(d);
}

/// [x, y, ...] of `n` numbers, each checked as a float.
void ReadNumbers(const Json& j, std::size_t n, float* out, const char* shape) {
  // `shape` describes the whole expected value, so a wrong length and a non-number element give
  // the same message. A number out of range is reported by ReadFloat instead, with the number
  // itself. Elements before a bad one are already in `out`, which is why callers pass a local
  // array and assign the field afterwards.
  if (!j.is_array() || j.size() != n) detail::FailType(j, shape);
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) detail::FailType(j, shape);
    out[i] = ReadFloat(j[i]);
  }
}

// Null and "" both give an empty name, and WriteName turns an empty name back into null.
void ReadName(std::string& name, const Json& j) {
  if (j.is_null()) {
    name.clear();
    return;
  }
  if (!j.is_string()) detail::FailType(j, "a name");
  name = j.get<std::string>();
}
void WriteName(const std::string& name, Json& out) { out = name.empty() ? Json() : Json(name); }

}  // namespace

template <>
void ValueCodec<bool>::Read(bool& v, const Json& j, FieldContext&) {
  // The numbers 0 and 1 are refused, not converted.
  if (!j.is_boolean()) detail::FailType(j, "true or false");
  v = j.get<bool>();
}
template <>
void ValueCodec<bool>::Write(const bool& v, Json& out) {
  out = v;
}

template <>
void ValueCodec<int>::Read(int& v, const Json& j, FieldContext&) {
  v = ReadInteger<int>(j);
}
template <>
void ValueCodec<int>::Write(const int& v, Json& out) {
  out = v;
}

template <>
void ValueCodec<float>::Read(float& v, const Json& j, FieldContext&) {
  v = ReadFloat(j);
}
template <>
void ValueCodec<float>::Write(const float& v, Json& out) {
  out = v;
}

template <>
void ValueCodec<std::string>::Read(std::string& v, const Json& j, FieldContext&) {
  // Unlike a name, a plain string may not be null, and an empty one is written back as "".
  if (!j.is_string()) detail::FailType(j, "a string");
  v = j.get<std::string>();
}
template <>
void ValueCodec<std::string>::Write(const std::string& v, Json& out) {
  out = v;
}

template <>
void ValueCodec<Vec3>::Read(Vec3& v, const Json& j, FieldContext&) {
  float xyz[3];
  ReadNumbers(j, 3, xyz, "[x, y, z]");
  v = Vec3(xyz[0], xyz[1], xyz[2]);
}
template <>
void ValueCodec<Vec3>::Write(const Vec3& v, Json& out) {
  out = Json::array({v.x, v.y, v.z});
}

template <>
void ValueCodec<Vec2>::Read(Vec2& v, const Json& j, FieldContext&) {
  float xy[2];
  ReadNumbers(j, 2, xy, "[x, y]");
  v = Vec2(xy[0], xy[1]);
}
template <>
void ValueCodec<Vec2>::Write(const Vec2& v, Json& out) {
  out = Json::array({v.x, v.y});
}

template <>
void ValueCodec<Color>::Read(Color& v, const Json& j, FieldContext&) {
  // Alpha may be left out: an opaque colour.
  float rgba[4] = {0, 0, 0, 1};
  // Three elements leave rgba[3] at its default, so [1, 0, 0] reads as (1, 0, 0, 1). Every other
  // length is checked against 4, and the error then shows the four-number form. Write gives all
  // four, so a short colour comes back longer.
  ReadNumbers(j, j.is_array() && j.size() == 3 ? 3 : 4, rgba, "[r, g, b, a]");
  v = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}
template <>
void ValueCodec<Color>::Write(const Color& v, Json& out) {
  out = Json::array({v.r, v.g, v.b, v.a});
}

template <>
void ValueCodec<Quat>::Read(Quat& v, const Json& j, FieldContext& ctx) {
  // A rotation is stored as three Euler angles, not as four quaternion parts, so Euler and
  // EulerAngles must stay inverse to each other. Several angle triples can describe one rotation,
  // so the written angles need not match those read.
  Vec3 e;
  ValueCodec<Vec3>::Read(e, j, ctx);
  v = Euler(e);
}
template <>
void ValueCodec<Quat>::Write(const Quat& v, Json& out) {
  ValueCodec<Vec3>::Write(EulerAngles(v), out);
}

// These assets are stored by name alone, and the name is not looked up here: an unknown one is
// kept as given. A type used with this macro needs a std::string member `name`.
#define FP_NAMED_ASSET_CODEC(Asset)                                      \
  template <>                                                            \
  void ValueCodec<Asset>::Read(Asset& v, const Json& j, FieldContext&) { \
    ReadName(v.name, j);                                                 \
  }                                                                      \
  template <>                                                            \
  void ValueCodec<Asset>::Write(const Asset& v, Json& out) {             \
    WriteName(v.name, out);                                              \
  }
FP_NAMED_ASSET_CODEC(AudioClip)
FP_NAMED_ASSET_CODEC(Font)
FP_NAMED_ASSET_CODEC(Texture)
FP_NAMED_ASSET_CODEC(Shader)
FP_NAMED_ASSET_CODEC(MaterialAsset)
#undef FP_NAMED_ASSET_CODEC

template <>
void ValueCodec<ObjectTemplate>::Read(ObjectTemplate& v, const Json& j, FieldContext& ctx) {
  // An empty name means no template and skips the lookup. Any other must be known to the context,
  // so a misspelt template fails while the field is read and not when it is first used.
  ReadName(v.name, j);
  if (!v.name.empty() && !ctx.HasTemplate(v.name))
    throw FieldError{"no template or object named '" + v.name + "'"};
}
template <>
void ValueCodec<ObjectTemplate>::Write(const ObjectTemplate& v, Json& out) {
  WriteName(v.name, out);
}

template <>
void ValueCodec<ObjectRef>::Read(ObjectRef& v, const Json& j, FieldContext& ctx) {
  // Read into a local, so `v` keeps its old target if the reference cannot be resolved and the
  // reader throws.
  SceneObject o;
  detail::ReadObjectRef(o, j, ctx);
  v = o;
}
template <>
void ValueCodec<ObjectRef>::Write(const ObjectRef& v, Json& out) {
  out = detail::WriteObject(v.raw());
}

template <>
void ValueCodec<CallList>::Read(CallList& v, const Json& j, FieldContext& ctx) {
  detail::ReadCallList(v, j, ctx);
}
template <>
void ValueCodec<CallList>::Write(const CallList& v, Json& out) {
  out = detail::WriteCallList(v);
}

}  // namespace fp
