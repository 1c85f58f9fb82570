#include "engine/input_recording.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/engine.h"

namespace fp::engine {

using nlohmann::json;

namespace {

/// The shortest decimal that reads back as the same float, so that a recorded value
/// plays exactly as it was and still reads well ("0.3", not "0.30000001192092896").
double Exact(float v) { return std::stod(fmt::format("{}", v)); }

const char* KeyName(Key k) {
  switch (k) {
    case Key::Escape:
      return "Escape";
    case Key::Tab:
      return "Tab";
    case Key::P:
      return "P";
  }
  return "?";
}

/// A step that holds something from frame `first` through frame `last` (1-based),
/// given when each frame starts. The hold ends half a frame before the end of `last`,
/// so the script lets go after that frame whatever the rounding.
json Span(json step, long first, long last, const std::vector<double>& startOf,
          const std::vector<float>& lengths) {
  const double end = startOf[last - 1] + lengths[last - 1];
  const double length = end - startOf[first - 1] - 0.5 * lengths[last - 1];
  json s = {{"frame", first}};
  s.update(step);
  s["for"] = std::round(length * 1e6) / 1e6;
  return s;
}

}  // namespace

InputRecording::InputRecording(Engine& engine) { engine.ui().NoteInputs(true); }

void InputRecording::BeforeFrame(Engine& engine) {
  if (open_) AfterFrame(0);  // a frame without a length: never happens in a front end
  asksBeforeReset_ = asksBeforeReset_ || engine.services().askBeforeDeletingAll;
  const InputState& in = engine.input();
  Frame f;
  f.held = in.held;
  for (const auto& [name, value] : in.axes)
    if (value != 0) f.axes[name] = value;
  for (Key k : in.keysPressed) f.keys.push_back(KeyName(k));
  f.pointer = in.pointer;
  f.interface = engine.ui().TakeNotedInput();
  frames_.push_back(std::move(f));
  open_ = true;
}

void InputRecording::AfterFrame(float seconds) {
  if (!open_) return;
  frames_.back().seconds = seconds;
  open_ = false;
}

json InputRecording::Script(const std::string& scene, std::uint64_t seed) const {
  const long n = frames() - (open_ ? 1 : 0);
  std::vector<float> lengths;
  std::vector<double> startOf;
  double clock = 0;
  for (long i = 0; i < n; ++i) {
    startOf.push_back(clock);
    lengths.push_back(frames_[i].seconds);
    clock += frames_[i].seconds;
  }

  // Frame times, run-length encoded; the commonest is the script's frame time.
  json times = json::array();
  std::map<float, long> counts;
  for (long i = 0; i < n;) {
    long j = i;
    while (j < n && lengths[j] == lengths[i]) ++j;
    const double seconds = Exact(lengths[i]);
    times.push_back(j - i == 1 ? json(seconds) : json::array({seconds, j - i}));
    counts[lengths[i]] += j - i;
    i = j;
  }
  float common = 1.0f / 60.0f;
  long most = 0;
  for (const auto& [seconds, count] : counts)
    if (count > most) common = seconds, most = count;

  std::vector<std::pair<long, json>> steps;  // frame, step; stable-sorted by frame below
  auto spans = [&](auto valueAt, auto makeStep) {
    for (long i = 0; i < n;) {
      const auto v = valueAt(frames_[i]);
      long j = i + 1;
      while (j < n && valueAt(frames_[j]) == v) ++j;
      if (v) steps.push_back({i + 1, Span(makeStep(*v), i + 1, j, startOf, lengths)});
      i = j;
    }
  };
  std::set<std::string> buttons, axes;
  for (long i = 0; i < n; ++i) {
    buttons.insert(frames_[i].held.begin(), frames_[i].held.end());
    for (const auto& [name, value] : frames_[i].axes)
      if (name != "Horizontal" && name != "Vertical") axes.insert(name);
  }
  for (long i = 0; i < n; ++i) {
    if (frames_[i].pointer != (i ? frames_[i - 1].pointer : std::optional<Vec2>()))
      steps.push_back({i + 1,
                       {{"frame", i + 1},
                        {"pointer", frames_[i].pointer ? json::array({Exact(frames_[i].pointer->x),
                                                                      Exact(frames_[i].pointer->y)})
                                                       : json()}}});
  }
  for (const std::string& b : buttons)
    spans(
        [&](const Frame& f) { return f.held.count(b) ? std::optional<bool>(true) : std::nullopt; },
        [&](bool) {
          return json{{"hold", b}};
        });
  // Walking: the two walk axes together, as one "move" while neither changes.
  spans(
      [](const Frame& f) -> std::optional<std::pair<float, float>> {
        auto h = f.axes.find("Horizontal"), v = f.axes.find("Vertical");
        const float x = h == f.axes.end() ? 0 : h->second, y = v == f.axes.end() ? 0 : v->second;
        if (x == 0 && y == 0) return std::nullopt;
        return std::pair(x, y);
      },
      [](std::pair<float, float> m) {
        return json{{"move", json::array({Exact(m.first), Exact(m.second)})}};
      });
  for (const std::string& a : axes)
    spans(
        [&](const Frame& f) -> std::optional<float> {
          auto it = f.axes.find(a);
          return it == f.axes.end() ? std::nullopt : std::optional<float>(it->second);
        },
        [&](float v) {
          return json{{"axis", a}, {"value", Exact(v)}};
        });
  for (long i = 0; i < n; ++i) {
    for (const std::string& k : frames_[i].keys)
      steps.push_back({i + 1, {{"frame", i + 1}, {"press", k}}});
    for (const json& action : frames_[i].interface) {
      json s = {{"frame", i + 1}};
      s.update(action);
      steps.push_back({i + 1, s});
    }
  }
  std::stable_sort(steps.begin(), steps.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  json script = {{"comment", fmt::format("Recorded in a window: {} frames, {:.2f} s.", n, clock)},
                 {"scene", scene},
                 {"seed", seed},
                 {"frame_time", Exact(common)},
                 {"frame_times", times},
                 {"steps", json::array()}};
  // A replay must ask as the window did, or a reset deletes at once and the answer
  // step finds no question.
  if (asksBeforeReset_) script["ask_before_reset"] = true;
  for (auto& [frame, step] : steps) script["steps"].push_back(std::move(step));
  return script;
}

}  // namespace fp::engine
