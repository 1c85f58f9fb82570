#pragma once
// The one optional argument that messages, call lists, buttons and sliders carry.
#include <string>
#include <variant>

namespace fp {

class SceneObject;

struct ObjectArg;  // forward: a SceneObject carried by value (see object.h)

/// Empty, or one value. Scene objects travel as their id (see SceneObject).
struct Arg {
  enum class Kind { None, Bool, Int, Float, String, Object };
  Kind kind = Kind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  unsigned objectIndex = 0, objectGeneration = 0;

  Arg() = default;
  static Arg Bool(bool v) {
    Arg a;
    a.kind = Kind::Bool;
    a.b = v;
    return a;
  }
  static Arg Int(int v) {
    Arg a;
    a.kind = Kind::Int;
    a.i = v;
    return a;
  }
  static Arg Float(float v) {
    Arg a;
    a.kind = Kind::Float;
    a.f = v;
    return a;
  }
  static Arg String(std::string v) {
    Arg a;
    a.kind = Kind::String;
    a.s = std::move(v);
    return a;
  }
  static Arg Object(const SceneObject& o);
  SceneObject AsObject() const;
  bool empty() const { return kind == Kind::None; }
  std::string Describe() const;
};

}  // namespace fp
