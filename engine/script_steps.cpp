// The script's own step kinds: input held or pressed, interface input, calls, moves,
// expectations and the end of a run. Each checks the values it reads and fails its
// step, never the run.
#include <fmt/format.h>

#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/script_kinds.h"
#include "engine/ui_layout.h"
#include "platform/platform.h"

namespace fp::engine::script {

namespace {

using Json = nlohmann::json;

// Names are matched exactly, case included. Anything else, such as "escape", gives nullopt, which
// Press takes as the name of a button.
std::optional<Key> KeyNamed(const std::string& name) {
  if (name == "Escape") return Key::Escape;
  if (name == "Tab") return Key::Tab;
  if (name == "P") return Key::P;
  return std::nullopt;
}

// The dump keeps JSON quoting, so a message shows "5" and 5 differently, and an id that is not a
// string can still be printed.
std::string Show(const Json& j) { return j.dump(); }

/// How long a held button or axis lasts: at least into the next frame.
double Until(const StepCall& c) { return c.time + std::max(c.step.value("for", 0.0), 1e-6); }

/// The object a step names by its id under `key`, or null.
ObjectData* Named(StepCall& c, const char* key) {
  // A value that is not a string gives null without a lookup, so callers need only one null check
  // before they use the object.
  const Json& id = c.step[key];
  return id.is_string() ? Find(c.engine, id.get<std::string>()) : nullptr;
}

// Sets the axis at once and records when that value ends. At time 2.0 with "for" 0.5 the entry
// ends at 2.5; without "for" it ends at 2.000001. An earlier entry for the same axis stays in the
// list.
void HoldAxis(StepCall& c, const std::string& name, float value) {
  c.engine.input().axes[name] = value;
  c.state.axes.push_back({name, Until(c), value});
}

StepResult Hold(StepCall& c) {
  if (!c.step["hold"].is_string()) return StepResult::Fail("\"hold\" names a button");
  const std::string name = c.step["hold"].get<std::string>();
  // Read before the call to Hold, so it tells whether the button was already down when this step
  // began.
  const bool was = c.engine.input().held.count(name) > 0;
  c.engine.input().Hold(name, was);
  c.state.holds.push_back({name, Until(c), 1});
  return StepResult::Done();
}

StepResult Press(StepCall& c) {
  if (!c.step["press"].is_string()) return StepResult::Fail("\"press\" names a key or button");
  const std::string name = c.step["press"].get<std::string>();
  InputState& in = c.engine.input();
  // The few known keys come first; every other string is a button. Unlike the hold step, this
  // records no end time in the script state.
  if (auto key = KeyNamed(name))
    in.keysPressed.insert(*key);
  else
    in.Hold(name, in.held.count(name) > 0);
  return StepResult::Done();
}

StepResult Axis(StepCall& c) {
  const Json& b = c.step;
  // The contains test must come before b["value"]: reading a missing key of a const JSON object is
  // undefined.
  if (!b["axis"].is_string() || !b.contains("value") || !b["value"].is_number())
    return StepResult::Fail("\"axis\" needs an axis name and a number \"value\"");
  HoldAxis(c, b["axis"].get<std::string>(), b["value"].get<float>());
  return StepResult::Done();
}

StepResult Move(StepCall& c) {
  const Json& m = c.step["move"];
  if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number())
    return StepResult::Fail("\"move\" is [sideways, forward] walker input");
  // Both axes get the same end time. With [0, 1] and "for" 2 at time 3, Horizontal is 0 and
  // Vertical is 1, each until 5.
  HoldAxis(c, "Horizontal", m[0].get<float>());
  HoldAxis(c, "Vertical", m[1].get<float>());
  return StepResult::Done();
}

StepResult Click(StepCall& c) {
  ObjectData* o = Named(c, "click");
  if (!o) return StepResult::Fail("no object " + Show(c.step["click"]) + " to click");
  Ref<Button> button = SceneObject(o->id).GetComponent<Button>();
  if (!button.raw()) return StepResult::Fail("object '" + o->name + "' has no Button");
  // The click is queued, not made here. The lambda keeps its own Ref and tests it when it runs,
  // because the button may be gone by then.
  c.engine.ui().Queue([button] {
    if (button) button->Click();
  });
  c.engine.ui().NoteInput({{"click", o->name}});
  return StepResult::Done();
}

StepResult Pointer(StepCall& c) {
  // The pointer moves before the frame; the interface pass sees where it is.
  const Json& p = c.step["pointer"];
  InputState& in = c.engine.input();
  // An explicit null takes the pointer away, so it is told apart before the array and object
  // forms.
  if (p.is_null()) {
    in.pointer.reset();
  } else if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
    in.pointer = Vec2(p[0].get<float>(), p[1].get<float>());
  } else if (ObjectData* o = Named(c, "pointer")) {
    const PixelRect r =
        ResolveScreenRect(c.engine.world(), o->id, static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height()));
    // Points at the middle of the object's rectangle on the current screen: x 100, y 200, w 40, h
    // 20 gives (120, 210).
    in.pointer = Vec2(r.x + r.w / 2, r.y + r.h / 2);
  } else {
    // An array of the wrong size or with other content also ends here, since Named accepts only
    // strings.
    return StepResult::Fail("\"pointer\" is [x, y] in pixels, an object id to point at, or null");
  }
  return StepResult::Done();
}

StepResult Slide(StepCall& c) {
  const Json& b = c.step;
  ObjectData* o = Named(c, "slide");
  if (!o) return StepResult::Fail("no object " + Show(b["slide"]) + " to slide");
  Ref<Slider> slider = SceneObject(o->id).GetComponent<Slider>();
  if (!slider.raw() || !b.contains("value") || !b["value"].is_number())
    return StepResult::Fail("\"slide\" needs a Slider object and a number \"value\"");
  const float value = b["value"].get<float>();
  // Slider reference and number are both captured by value, so the queued change does not depend
  // on this step still existing.
  c.engine.ui().Queue([slider, value] {
    if (slider) slider->SetValue(value);
  });
  c.engine.ui().NoteInput({{"slide", o->name}, {"value", value}});
  return StepResult::Done();
}

StepResult CloseDialog(StepCall& c) {
  if (!CloseConsentDialog(c.engine)) return StepResult::Fail("no dialog is open");
  return StepResult::Done();
}

StepResult AnswerReset(StepCall& c) {
  const Json& answer = c.step["answer_reset"];
  if (!answer.is_boolean()) return StepResult::Fail("\"answer_reset\" must be true or false");
  // False means there was no question to answer, and that fails the step.
  if (!AnswerDeleteAll(c.engine, answer.get<bool>()))
    return StepResult::Fail("no reset question is up");
  return StepResult::Done();
}

StepResult Call(StepCall& c) {
  const Json& call = c.step["call"];
  if (!call.is_object() || !call.contains("target") || !call.contains("op"))
    return StepResult::Fail("\"call\" needs \"target\" and \"op\"");
  ObjectData* o = Find(c.engine, call.value("target", ""));
  if (!o) return StepResult::Fail("no object " + Show(call["target"]));
  // An empty class name matches every component; a given one limits the search below to that
  // class.
  const std::string cls = call.value("component", "");
  const std::string op = call.value("op", "");
  const Arg arg = call.contains("arg") ? detail::ArgFromJson(call["arg"]) : Arg();
  // A copy: the operation may add or remove components of its object.
  for (Component* comp : std::vector<Component*>(o->components)) {
    if (!cls.empty() && comp->classInfo().name != cls) continue;
    // The first component in the object's order that has the operation gets it. If two have it,
    // "component" is the way to choose the later one.
    if (const OpInfo* info = comp->classInfo().FindOp(op)) {
      // The return right after this call matters: the copied list may hold pointers to components
      // the operation has just destroyed.
      c.engine.Invoke(*comp, *info, arg);
      return StepResult::Done();
    }
  }
  return StepResult::Fail("object '" + o->name + "' has no operation '" + op + "'");
}

StepResult Teleport(StepCall& c) {
  ObjectData* o = Named(c, "teleport");
  // IsVec3 has to pass before the three elements are read below.
  if (!o || !c.step.contains("to") || !IsVec3(c.step["to"]))
    return StepResult::Fail("\"teleport\" needs an object and \"to\": [x, y, z]");
  const Json& t = c.step["to"];
  SceneObject(o->id).SetPosition(Vec3(t[0].get<float>(), t[1].get<float>(), t[2].get<float>()));
  c.engine.trace().Emit(TraceKind::Teleport, o->name,
                        fmt::format("{} moved to {}", o->name, t.dump()));
  return StepResult::Done();
}

StepResult Look(StepCall& c) {
  ObjectData* o = Named(c, "look");
  if (!o || !c.step.contains("euler") || !IsVec3(c.step["euler"]))
    return StepResult::Fail("\"look\" needs an object and \"euler\": [x, y, z]");
  const Json& r = c.step["euler"];
  SceneObject(o->id).SetLocalRotation(
      Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
  return StepResult::Done();
}

StepResult ExpectStep(StepCall& c) {
  const Json& want = c.step["expect"];
  std::string diff = CheckExpectations(c.engine, want);
  // An unmet expectation gives Missed rather than Fail, which keeps it distinct from a step that
  // could not be carried out.
  if (!diff.empty()) return StepResult::Missed(std::move(diff));
  c.engine.trace().Emit(TraceKind::Expect, "", "as expected: " + want.dump());
  return StepResult::Done();
}

StepResult Stop(StepCall& c) {
  // Only raises a flag in the script state; nothing is torn down while the step is still running.
  // Restart works the same way.
  c.state.stop = true;
  return StepResult::Done();
}

StepResult Restart(StepCall& c) {
  c.state.restart = true;
  return StepResult::Done();
}

}  // namespace

// Each row holds the key that selects the step, the further top-level keys its handler reads, and
// the handler. Keep the middle list in line with the handler. "call" lists none because "target",
// "op", "component" and "arg" lie inside its own object.
std::vector<StepKind> CoreSteps() {
  return {
      {"hold", {"for"}, Hold},
      {"press", {}, Press},
      {"axis", {"value", "for"}, Axis},
      {"move", {"for"}, Move},
      {"click", {}, Click},
      {"slide", {"value"}, Slide},
      {"close_dialog", {}, CloseDialog},
      {"answer_reset", {}, AnswerReset},
      {"call", {}, Call},
      {"expect", {}, ExpectStep},
      {"stop", {}, Stop},
      {"restart", {}, Restart},
      {"teleport", {"to"}, Teleport},
      {"look", {"euler"}, Look},
      {"pointer", {}, Pointer},
  };
}

}  // namespace fp::engine::script
