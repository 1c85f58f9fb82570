/*
 * Turns the engine's trace into timed lines for a reader, one batch per Tell. Tell takes the
 * events from told_ to the end of the trace and hands them one by one to TellEvent, which picks a
 * teller by kind and falls back on Plainly. The tellers read known_, a by-name memory of the
 * scene's labels that LearnScene rebuilds on Start and on each scene event, so Start has to come
 * before the first Tell. The full screen of a newly entered scene can wait for the next Tell, held
 * over in screenPending_ and screenAt_.
 */
#include "apps/account.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "platform/ui.h"

namespace fp::app {

namespace {

using engine::Engine;
using engine::ObjectData;
using engine::TraceEvent;
using engine::TraceKind;

constexpr std::size_t kWrap = 88;  // columns of a scene's description
const char* const kIndent = "          ";

template <class T>
T* Find(const ObjectData& o) {
  for (Component* c : o.components)
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

ObjectData* Named(Engine& engine, const std::string& name) {
  auto& names = engine.sceneIndex().byName;
  auto it = names.find(name);
  return it == names.end() ? nullptr : engine.world().Get(it->second);
}

/// A label that names the counter after it ("Kills:") rather than saying something.
bool IsCaption(const std::string& text) { return !text.empty() && text.back() == ':'; }

// An object without a TextLabel and one whose label has no text both give "", so a caller cannot
// tell the two apart.
std::string AuthoredText(const nlohmann::json& object) {
  if (object.contains("components"))
    for (const auto& c : object["components"])
      if (c.value("type", "") == "TextLabel") return c.value("text", "");
  return "";
}

/// The scene file's "comment", wrapped for the account.
std::string Wrapped(const std::string& text) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    // The 1 is the joining space and the indent is not counted: a line of 80 columns still takes a
    // word of 7 (80 + 1 + 7 = 88), while a word of 8 starts the next line. A single word longer
    // than kWrap is not split and gets a line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > kWrap) {
      out += kIndent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) out += kIndent + line + "\n";
  return out;
}

/// "stored Level = 2" for a progress track says what it opens.
std::string StoredSetting(const std::string& detail) {
  static const std::pair<const char*, const char*> kTracks[] = {
      {"Level", "track 1"}, {"LevelNew", "track 2"}, {"LevelNew2", "track 3"}};
  for (const auto& [key, track] : kTracks) {
    // The " = " belongs to the prefix, or "stored LevelNew = 3" would also match the key Level.
    // With it, that detail becomes "stored LevelNew = 3: track 2 now opens levels up to 3".
    const std::string prefix = fmt::format("stored {} = ", key);
    if (detail.rfind(prefix, 0) == 0)
      return fmt::format("{}: {} now opens levels up to {}", detail, track,
                         detail.substr(prefix.size()));
  }
  return detail;
}

}  // namespace

void Account::Start(Engine& engine) {
  // The first run prints no separator. visited_ is left alone here, so a scene described in an
  // earlier run gets only its heading in this one.
  if (runs_++ > 0) out_ << "\n-- the game is started again, on the same stored settings --\n";
  told_ = 0;
  LearnScene(engine);
}

// Rebuilds known_ from nothing in world order. Entries are keyed by object name, so of two objects
// with the same name the later one is kept.
void Account::LearnScene(Engine& engine) {
  known_.clear();
  const auto& authored = engine.sceneIndex().authored;
  // Siblings in authored order, so a counter finds the caption written just before it.
  std::unordered_map<std::string, std::string> lastLabelUnder;
  for (ObjectId id : engine.world().order()) {
    const ObjectData* o = engine.world().Get(id);
    if (!o) continue;
    Known k;
    auto written = authored.find(o->name);
    k.text = written != authored.end() ? AuthoredText(*written->second) : "";
    // An object with no entry in the authored index has no written text to start from, so its live
    // label is read instead. Authored objects keep the written text, which lets TellText notice a
    // label that was changed since.
    if (auto* label = Find<TextLabel>(*o); label && written == authored.end())
      k.text = label->text();
    k.button = Find<Button>(*o) != nullptr;
    const ObjectData* parent = engine.world().Get(o->parent);
    // Root objects share the key "", and the reference lets the lines below both read and replace
    // the last label under this parent.
    std::string& before = lastLabelUnder[parent ? parent->name : ""];
    // Read before the next line overwrites it, or a label would be compared with itself. For
    // siblings "Kills:", "0" and "Back", the second gets the caption "Kills:" and the third gets
    // none, because the last label is then "0".
    if (IsCaption(before)) k.caption = before;
    if (Find<TextLabel>(*o)) before = k.text;
    known_[o->name] = k;
  }
}

// Walks depth first, so labels come out parent before child and siblings in child order, joined by
// two spaces. An inactive object ends its branch, and a name that is not found gives an empty
// string.
std::string Account::Showing(Engine& engine, const std::string& object) const {
  std::vector<std::string> parts;
  auto visit = [&](auto&& self, const ObjectData& o) -> void {
    if (!o.activeInHierarchy) return;
    if (auto* label = Find<TextLabel>(o)) {
      const std::string& text = label->text();
      auto k = known_.find(o.name);
      const bool counter = k != known_.end() && !k->second.caption.empty();
      if (!text.empty() && !IsCaption(text) && !counter)
        parts.push_back(Find<Button>(o) ? "[" + text + "]" : text);
    }
    for (ObjectId c : o.children)
      if (const ObjectData* child = engine.world().Get(c)) self(self, *child);
  };
  if (object.empty()) {
    // Starting from the objects without a parent reaches each branch once; starting from every
    // object would repeat the nested labels.
    for (ObjectId id : engine.world().order())
      if (const ObjectData* o = engine.world().Get(id); o && !engine.world().Get(o->parent))
        visit(visit, *o);
  } else if (const ObjectData* o = Named(engine, object)) {
    visit(visit, *o);
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "  ") + p;
  return out;
}

// Uses the text as last told, so a button relabelled during play is named by its new label. A
// button reading Play gives [Play], a plain label gives the same word in quotes, and an object
// without known text gives its own name.
std::string Account::NameOf(const std::string& object) const {
  auto k = known_.find(object);
  if (k == known_.end() || k->second.text.empty()) return object;
  return k->second.button ? "[" + k->second.text + "]" : "\"" + k->second.text + "\"";
}

void Account::Say(const TraceEvent& e, const std::string& what) {
  out_ << fmt::format("{:7.2f}s  ", e.unscaled) << engine::Trace::Printable(what) << "\n";
}

void Account::Tell(Engine& engine) {
  const auto& events = engine.trace().events();
  // A trace shorter than the count already told must have been emptied, so telling restarts at its
  // beginning.
  if (told_ > events.size()) told_ = 0;
  // The screen of a scene entered last frame is told as this frame left it, so what
  // this frame showed or rewrote is in it already; counters are told on their own.
  Frame frame{events, told_, screenPending_, {}, {}};
  told_ = events.size();
  if (screenPending_) TellScreen(engine);
  // A pass of its own, since TellEvent can only drop the earlier rewrites of a label once the
  // index of the last one is known.
  for (std::size_t i = frame.from; i < events.size(); ++i)
    if (events[i].kind == TraceKind::Text) frame.lastText[events[i].object] = i;
  for (std::size_t i = frame.from; i < events.size(); ++i) TellEvent(engine, frame, i);
}

void Account::TellEvent(Engine& engine, Frame& frame, std::size_t i) {
  const TraceEvent& e = frame.events[i];
  // Events of a scene already left are not looked up in the world, where the name could now belong
  // to another object.
  const bool inScene = e.scene == engine.activeSceneName();
  switch (e.kind) {
    case TraceKind::Scene:
      TellSceneEntered(engine, e);
      break;
    case TraceKind::Text:
      // A label rewritten several times in one frame is told once, as the frame left it.
      if (frame.lastText[e.object] == i) TellText(engine, frame, e, inScene);
      break;
    case TraceKind::Active:
      // Only switching on gets a line; hiding a panel is passed over. When the whole screen was
      // told this frame, the panel's labels are already in it.
      if (e.value == true && inScene && !frame.screenTold) TellShown(engine, e);
      break;
    case TraceKind::Button:
      if (inScene) TellButtons(frame, i);
      break;
    default:
      if (std::optional<std::string> line = Plainly(e)) Say(e, *line);
  }
}

void Account::TellSceneEntered(Engine& engine, const TraceEvent& e) {
  LearnScene(engine);
  const std::string name = e.value.get<std::string>();
  out_ << "\n" << fmt::format("{:7.2f}s  == {} ==\n", e.unscaled, name);
  const int index = engine.activeSceneIndex();
  if (!visited_.insert(name).second || index < 0) return;  // described the first time only
  const auto& data = engine.build().scenes[index].data;
  if (data.contains("comment") && data["comment"].is_string())
    out_ << Wrapped(data["comment"].get<std::string>());
  screenPending_ = true;
  // The entry time is kept so that a screen told one Tell later still carries the moment the scene
  // was entered.
  screenAt_ = e.unscaled;
  if (engine.clock().frame() > e.frame) TellScreen(engine);  // the first scene: its frame ran
}

void Account::TellText(Engine& engine, const Frame& frame, const TraceEvent& e, bool inScene) {
  Known& k = known_[e.object];
  std::string text = e.value.is_string() ? e.value.get<std::string>() : "";
  if (text == k.text) return;
  // Stored before the visibility test below, so a hidden label's new text is remembered for NameOf
  // even though no line is written.
  k.text = text;
  // A hidden label is told when its panel shows, as it reads then.
  const ObjectData* o = inScene ? Named(engine, e.object) : nullptr;
  if (text.empty() || !o || !o->activeInHierarchy || (frame.screenTold && k.caption.empty()))
    return;
  // A counter is told with its caption, as in "Kills: 3", even in a frame whose screen was told,
  // because Showing leaves counters out.
  Say(e, k.caption.empty() ? "shows: " + text : k.caption + " " + text);
}

void Account::TellShown(Engine& engine, const TraceEvent& e) {
  if (std::string shown = Showing(engine, e.object); !shown.empty()) Say(e, "shows: " + shown);
}

void Account::TellButtons(Frame& frame, std::size_t i) {
  // One line for the buttons a frame locks and one for those it opens, at the first.
  const bool open = frame.events[i].value == true;
  if (!frame.buttonsTold.insert(open).second) return;
  std::string names;
  // Looks ahead from the first event of its state. Locked A, opened B, locked C gives "locked: A,
  // C" and then "open: B"; the event for C finds its state already in buttonsTold.
  for (std::size_t j = i; j < frame.events.size(); ++j)
    if (frame.events[j].kind == TraceKind::Button && (frame.events[j].value == true) == open)
      names += (names.empty() ? "" : ", ") + NameOf(frame.events[j].object);
  Say(frame.events[i], (open ? "open: " : "locked: ") + names);
}

// No value means the event gets no line. A kind without words of its own passes on its detail when
// it is a notice, or its detail after "! " when it is a fault.
std::optional<std::string> Account::Plainly(const TraceEvent& e) const {
  switch (e.kind) {
    case TraceKind::Click:
      return "clicked " + NameOf(e.object) + (e.value == true ? "" : ", which does not respond");
    case TraceKind::Sound:
      if (!e.value.is_string()) return std::nullopt;
      return "sound: " + e.value.get<std::string>();
    case TraceKind::GuiLabel:
      return "on screen: \"" + e.value.get<std::string>() + "\"";
    case TraceKind::Setting:
      return StoredSetting(e.detail);
    case TraceKind::Log:
      return "log: " + e.detail;
    default:
      if (engine::ClassOf(e.kind) == engine::TraceClass::Notice) return e.detail;
      if (engine::IsFault(e.kind)) return "! " + e.detail;
      return std::nullopt;
  }
}

void Account::TellScreen(Engine& engine) {
  // Cleared even when nothing is visible, so an empty screen is not tried again on the next Tell.
  screenPending_ = false;
  if (std::string shown = Showing(engine, ""); !shown.empty())
    out_ << fmt::format("{:7.2f}s  on screen: ", screenAt_) << shown << "\n";
}

void Account::End(Engine& engine) {
  out_ << "\nStored progress:";
  for (const char* key : {"Level", "LevelNew", "LevelNew2"}) {
    auto value = engine.settings().GetInt(key);
    // A track that was not stored is told apart from one stored as 0.
    out_ << fmt::format("  {} = {}", key, value ? std::to_string(*value) : "(not stored)");
  }
  out_ << "\n";
}

}  // namespace fp::app
