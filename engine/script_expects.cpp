// The script's own expectation kinds: what objects, labels, settings, clocks and the
// trace show. Each words what differed the way a failed run prints it: "text of
// 'ammoLabel' to be "5", it is "3"".
#include <fmt/format.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/script_kinds.h"
#include "platform/platform.h"

namespace fp::engine::script {

namespace {

using Json = nlohmann::json;

/// The differences one expectation finds, told as one text.
class Diffs {
 public:
  void Add(std::string d) { out_ += (out_.empty() ? "" : "; ") + d; }
  /// The object an expectation names; a missing one is a difference of its own.
  ObjectData* Object(Engine& e, const std::string& id) {
    ObjectData* o = Find(e, id);
    if (!o) Add("an object '" + id + "' (there is none)");
    return o;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

/// Checks each object `w` names with `check(diffs, id, wanted, object)`; a missing object
/// is a difference of its own.
template <class Check>
std::string EachObject(Engine& e, const Json& w, Check check) {
  Diffs diffs;
  for (auto o = w.begin(); o != w.end(); ++o)
    if (ObjectData* d = diffs.Object(e, o.key())) check(diffs, o.key(), o.value(), *d);
  return diffs.Take();
}

/// {"active": {"door": true}} and its kin: one flag of each named object.
ExpectCheck ObjectFlag(std::string kind) {
  return [kind](Engine& e, const Json& w) {
    Diffs diffs;
    for (auto o = w.begin(); o != w.end(); ++o) {
      ObjectData* d = Find(e, o.key());
      if (kind != "exists" && !d) {
        diffs.Add("an object '" + o.key() + "' (there is none)");
        continue;
      }
      const bool got = kind == "exists"   ? d != nullptr
                       : kind == "active" ? d->activeSelf
                                          : d->activeInHierarchy;
      if (got != o.value().get<bool>())
        diffs.Add(
            fmt::format("{} of '{}' to be {}, it is {}", kind, o.key(), o.value().dump(), got));
    }
    return diffs.Take();
  };
}

/// Each key names an object; `read` gives the flag it shows, `say` words a difference.
template <class Read>
ExpectCheck ComponentFlag(Read read, const char* say) {
  return [read, say](Engine& e, const Json& flags) {
    return EachObject(e, flags,
                      [&](Diffs& diffs, const std::string& id, const Json& want, ObjectData& d) {
                        const bool got = read(SceneObject(d.id));
                        if (got != want.get<bool>())
                          diffs.Add(fmt::format(fmt::runtime(say), id, want.dump(), got));
                      });
  };
}

std::string Text(Engine& e, const Json& w) {
  return EachObject(
      e, w, [&](Diffs& diffs, const std::string& id, const Json& want, ObjectData& d) {
        Ref<TextLabel> label = SceneObject(d.id).GetComponent<TextLabel>();
        const std::string got = label.raw() ? label.raw()->text() : "<no label>";
        if (got != want.get<std::string>())
          diffs.Add(fmt::format("text of '{}' to be {}, it is \"{}\"", id, want.dump(), got));
      });
}

/// {"setting": {"Level": 2, "MusicVolume": 0.5, "Gone": null}}: an integer, a float,
/// or absent; a value stored as the other type is named as such.
std::string Setting(Engine& e, const Json& w) {
  Diffs diffs;
  SettingsStore& store = e.settings();
  for (auto k = w.begin(); k != w.end(); ++k) {
    std::string got = "absent";
    bool ok;
    if (k.value().is_null()) {
      ok = !store.HasKey(k.key());
      if (auto i = store.GetInt(k.key())) got = std::to_string(*i);
      if (auto f = store.GetFloat(k.key())) got = fmt::format("{}", *f);
    } else if (k.value().is_number_integer()) {
      auto i = store.GetInt(k.key());
      ok = i && *i == k.value().get<int>();
      if (i)
        got = std::to_string(*i);
      else if (auto f = store.GetFloat(k.key()))
        got = fmt::format("{} (a float)", *f);
    } else {
      auto f = store.GetFloat(k.key());
      ok = f && Near(*f, k.value().get<double>());
      if (f)
        got = fmt::format("{}", *f);
      else if (auto i = store.GetInt(k.key()))
        got = fmt::format("{} (an integer)", *i);
    }
    if (!ok)
      diffs.Add(fmt::format("setting {} to be {}, it is {}", k.key(), k.value().dump(), got));
  }
  return diffs.Take();
}

std::string Scene(Engine& e, const Json& w) {
  if (e.activeSceneName() == w.get<std::string>()) return "";
  return fmt::format("scene {}, it is '{}'", w.dump(), e.activeSceneName());
}

std::string TimeScale(Engine& e, const Json& w) {
  if (Near(e.clock().timeScale(), w.get<double>())) return "";
  return fmt::format("time scale {}, it is {}", w.dump(), e.clock().timeScale());
}

std::string ListenerVolume(Engine& e, const Json& w) {
  if (Near(e.listenerVolume(), w.get<double>())) return "";
  return fmt::format("listener volume {}, it is {}", w.dump(), e.listenerVolume());
}

/// A debug-log line, or a list of them, seen so far in the run.
std::string Log(Engine& e, const Json& w) {
  std::vector<std::string> lines;
  if (w.is_array())
    for (const Json& l : w) lines.push_back(l.get<std::string>());
  else
    lines.push_back(w.get<std::string>());
  Diffs diffs;
  for (const std::string& l : lines)
    if (!e.trace().Logged(l)) diffs.Add("log line \"" + l + "\" (not seen)");
  return diffs.Take();
}

/// {"image_color": {"fade": [0, 0, 0, 0.5]}} or {"fade": {"at": [...], "tolerance": t}}
std::string ImageColor(Engine& e, const Json& w) {
  return EachObject(e, w, [&](Diffs& diffs, const std::string& id, const Json& v, ObjectData& d) {
    Ref<Image> img = SceneObject(d.id).GetComponent<Image>();
    const Json& at = v.is_object() && v.contains("at") ? v["at"] : v;
    if (!img.raw() || !at.is_array() || at.size() != 4) {
      diffs.Add("an Image on '" + id + "' and a colour [r, g, b, a], not " + at.dump());
      return;
    }
    const float tol = v.is_object() ? v.value("tolerance", 0.01f) : 0.01f;
    const Color c = img.raw()->color();
    const float have[] = {c.r, c.g, c.b, c.a};
    bool near = true;
    for (int i = 0; i < 4; ++i)
      near = near && at[i].is_number() && std::abs(have[i] - at[i].get<float>()) <= tol;
    if (!near)
      diffs.Add(
          fmt::format("image of '{}' coloured {} (within {}), it is [{:.3f}, {:.3f}, "
                      "{:.3f}, {:.3f}]",
                      id, at.dump(), tol, c.r, c.g, c.b, c.a));
  });
}

/// {"position": {"player": [x, y, z]}} or {"player": {"at": [...], "tolerance": t}}
std::string Position(Engine& e, const Json& w) {
  return EachObject(e, w, [&](Diffs& diffs, const std::string& id, const Json& v, ObjectData& d) {
    const Vec3 p = e.world().WorldPosition(d);
    float tol = 0.01f;
    const Json& at = v.is_object() && v.contains("at") ? v["at"] : v;
    if (!IsVec3(at)) {
      diffs.Add("a position [x, y, z] for '" + id + "', not " + at.dump());
      return;
    }
    if (v.is_object() && v.contains("tolerance")) tol = v["tolerance"].get<float>();
    const Vec3 want(at[0].get<float>(), at[1].get<float>(), at[2].get<float>());
    if (glm::length(p - want) > tol)
      diffs.Add(fmt::format("'{}' at {} (within {}), it is at [{:.3f}, {:.3f}, {:.3f}]", id,
                            at.dump(), tol, p.x, p.y, p.z));
  });
}

/// {"material": {"camera": {"_Intensity": 1, "flip_up": null}}}: float properties of
/// the object's post-process effect; null means the property was never written.
std::string Material(Engine& e, const Json& w) {
  return EachObject(
      e, w, [&](Diffs& diffs, const std::string& id, const Json& want, ObjectData& d) {
        Ref<PostProcessEffect> fx = SceneObject(d.id).GetComponent<PostProcessEffect>();
        if (!fx.raw()) {
          diffs.Add("a post-process effect on '" + id + "' (there is none)");
          return;
        }
        const auto& floats = fx.raw()->material().floats();
        for (auto p = want.begin(); p != want.end(); ++p) {
          if (!p.value().is_null() && !p.value().is_number()) {
            diffs.Add("material " + p.key() + " given as a number or null");
            continue;
          }
          auto got = floats.find(p.key());
          const bool written = got != floats.end();
          const bool ok = p.value().is_null()
                              ? !written
                              : written && Near(got->second, p.value().get<double>());
          if (!ok)
            diffs.Add(fmt::format("material {} of '{}' to be {}, it is {}", p.key(), id,
                                  p.value().dump(),
                                  written ? fmt::format("{}", got->second) : "unwritten"));
        }
      });
}

/// An immediate-mode label drawn this frame with the text.
std::string Label(Engine& e, const Json& w) {
  for (const DrawnLabel& l : e.ui().labels())
    if (l.text == w.get<std::string>()) return "";
  return "an on-screen label \"" + w.get<std::string>() + "\" (none drawn)";
}

std::string NoLabel(Engine& e, const Json& w) {
  Diffs diffs;
  for (const DrawnLabel& l : e.ui().labels())
    if (l.text == w.get<std::string>()) diffs.Add("no label \"" + l.text + "\", it is drawn");
  return diffs.Take();
}

std::string Dialog(Engine& e, const Json& w) {
  if (e.services().dialogOpen == w.get<bool>()) return "";
  return fmt::format("dialog open {}, it is {}", w.dump(), e.services().dialogOpen);
}

/// {"trace": "substring"}: some event of the run so far mentions it.
std::string Trace(Engine& e, const Json& w) {
  if (e.trace().Mentioned(w.get<std::string>())) return "";
  return "an event mentioning \"" + w.get<std::string>() + "\" (none)";
}

}  // namespace

std::vector<ExpectKind> CoreExpectations() {
  return {
      {"active", ObjectFlag("active")},
      {"visible", ObjectFlag("visible")},
      {"exists", ObjectFlag("exists")},
      {"text", Text},
      {"setting", Setting},
      {"scene", Scene},
      {"time_scale", TimeScale},
      {"listener_volume", ListenerVolume},
      {"log", Log},
      {"interactable", ComponentFlag(
                           [](SceneObject o) {
                             Ref<Button> b = o.GetComponent<Button>();
                             return b.raw() && b.raw()->interactable();
                           },
                           "button '{}' interactable {}, it is {}")},
      {"image", ComponentFlag(
                    [](SceneObject o) {
                      Ref<Image> img = o.GetComponent<Image>();
                      return img.raw() && img.raw()->enabled();
                    },
                    "image of '{}' enabled {}, it is {}")},
      {"image_color", ImageColor},
      {"position", Position},
      {"material", Material},
      {"label", Label},
      {"no_label", NoLabel},
      {"dialog", Dialog},
      {"trace", Trace},
  };
}

}  // namespace fp::engine::script
