/*
 * Turns a script's input steps into a plan of SDL events and pushes each frame's share into SDL's
 * queue. Split does the planning and hands back the steps it does not handle. The constructor
 * calls it once for a plain script, or once for each part of a chain, whose plan is then set aside
 * until BeginPart shifts it to the run's frame numbers. PushBefore finds a frame by binary search,
 * so plan_ has to be sorted again after each addition and before the next push.
 */
#include "window/scripted_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/json_file.h"
#include "window/input_mapping.h"

namespace fp::window {

using Json = nlohmann::json;

namespace {

void Push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event Key(SDL_Window* w, SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(w);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  // The key code depends on the keyboard layout; the scancode is the physical key, and it is the
  // one FeedEvent reads.
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  return e;
}

SDL_Event Motion(SDL_Window* w, int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(w);
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event Button(SDL_Window* w, int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(w);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace

long ScriptedInput::FrameOf(double seconds) const {
  // The runner adds the frame time to a double clock frame by frame; so does this.
  double clock = 0;
  long frame = 1;
  // The slack keeps a sum that rounds just short of the target from costing an extra frame.
  while (clock + 1e-9 < seconds) {
    clock += frameTime_;
    ++frame;
  }
  return frame;
}

void ScriptedInput::Add(long frame, Planned::Kind kind, SDL_Scancode key, float dx, float dy,
                        std::string object) {
  plan_.push_back({frame, kind, key, dx, dy, std::move(object)});
}

void ScriptedInput::PlanHold(SDL_Scancode key, long from, long until) {
  Add(from, Planned::KeyDown, key);
  // The release falls at least one frame after the press, so even the shortest hold is down for
  // one whole frame.
  Add(std::max(until, from + 1), Planned::KeyUp, key);
}

// Adds to plan_ without sorting it, and `held` starts again from 0 on each call. An input step
// that cannot be expressed throws, naming the file and the step counted from 1.
Json ScriptedInput::Split(const Json& steps, const std::string& file, long& held) {
  Json kept = Json::array();
  held = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Json& s = steps[i];
    auto unsupported = [&](const std::string& why) {
      throw std::runtime_error(fmt::format("{}: step {}: {}", file, i + 1, why));
    };
    // When a step has both, "at" wins over "frame".
    const long from = s.contains("at") ? FrameOf(s["at"].get<double>()) : s["frame"].get<long>();
    // The runner holds from the start of that frame for "for" seconds (at least a moment).
    double start = 0;
    // Summed as FrameOf sums, so both round alike. At 0.25 s a frame, a hold from frame 3 for 0.5
    // s starts at 0.5 and ends at 1.0, which is frame 5. Without "for", the 1e-6 outweighs
    // FrameOf's slack and the hold ends in frame 4.
    for (long f = 1; f < from; ++f) start += frameTime_;
    const long until = FrameOf(start + std::max(s.value("for", 0.0), 1e-6));
    // The frame from which the runner would hold nothing more for this step.
    const long over = std::max(until, from + 1);
    if (s.contains("hold")) {
      const std::string b = s["hold"].get<std::string>();
      if (b == "Use") {
        PlanHold(SDL_SCANCODE_E, from, until);
      } else if (b == "Fire") {
        // Fire is the left mouse button, not a key, so it has its own pair of events and does not
        // go through PlanHold.
        Add(from, Planned::FireDown);
        Add(over, Planned::FireUp);
      } else {
        unsupported("no key or button of the window holds \"" + b + "\"");
      }
      held = std::max(held, over);
    } else if (s.contains("press")) {
      // A press counts as held only up to its own frame, though its release is planned one frame
      // later.
      held = std::max(held, from);
      const std::string k = s["press"].get<std::string>();
      if (k == "Fire") {
        Add(from, Planned::FireDown);
        Add(from + 1, Planned::FireUp);
        continue;
      }
      SDL_Scancode code = k == "Escape" ? SDL_SCANCODE_ESCAPE
                          : k == "Tab"  ? SDL_SCANCODE_TAB
                          : k == "P"    ? SDL_SCANCODE_P
                          : k == "Use"  ? SDL_SCANCODE_E
                                        : SDL_SCANCODE_UNKNOWN;
      if (code == SDL_SCANCODE_UNKNOWN) unsupported("no key of the window presses \"" + k + "\"");
      PlanHold(code, from, from + 1);
    } else if (s.contains("move") ||
               (s.contains("axis") && (s["axis"] == "Horizontal" || s["axis"] == "Vertical"))) {
      float x = 0, y = 0;
      if (s.contains("move")) {
        x = s["move"][0].get<float>();
        y = s["move"][1].get<float>();
      } else {
        (s["axis"] == "Horizontal" ? x : y) = s["value"].get<float>();
      }
      // A key is either down or up, so a partial value has no equivalent. Each axis gets its own
      // key: a move of (1, -1) holds D and S together.
      for (float v : {x, y})
        if (v != 0 && v != 1 && v != -1) unsupported("keys move only by -1, 0 or 1");
      if (x != 0) PlanHold(x > 0 ? SDL_SCANCODE_D : SDL_SCANCODE_A, from, until);
      if (y != 0) PlanHold(y > 0 ? SDL_SCANCODE_W : SDL_SCANCODE_S, from, until);
      held = std::max(held, over);
    } else if (s.contains("axis")) {
      const std::string a = s["axis"].get<std::string>();
      if (a != "Mouse X" && a != "Mouse Y") unsupported("no device moves the axis \"" + a + "\"");
      const float pixels = s["value"].get<float>() / kLookUnitsPerPixel;
      // A motion event carries one frame's movement, so it is repeated for each frame of the hold.
      // SDL's y grows downwards, hence the minus for "Mouse Y".
      for (long f = from; f < over; ++f)
        Add(f, Planned::Motion, SDL_SCANCODE_UNKNOWN, a == "Mouse X" ? pixels : 0,
            a == "Mouse Y" ? -pixels : 0);
      held = std::max(held, over);
    } else if (s.contains("click")) {
      // A click is a press in one interface pass and a release in the next; the pass
      // after frame N hands the click to frame N + 1.
      if (from < 3) unsupported("a click through the window needs two frames before it");
      // A click meant for frame 5 presses before frame 3 and releases before frame 4. The
      // element's name is kept rather than a position, since its rectangle is known only when the
      // press is pushed.
      Add(from - 2, Planned::ClickDown, SDL_SCANCODE_UNKNOWN, 0, 0, s["click"].get<std::string>());
      Add(from - 1, Planned::ClickUp);
      held = std::max(held, from);
    } else {
      kept.push_back(s);
    }
  }
  return kept;
}

// remainder_ starts as a copy of the script, so keys other than "steps" or "chain" stay as
// written. The body uses file_ because `file` has been moved from.
ScriptedInput::ScriptedInput(const Json& script, float frameTime, std::string file)
    : frameTime_(frameTime), file_(std::move(file)), remainder_(script) {
  long held = 0;
  if (!script.contains("chain")) {
    remainder_["steps"] = Split(script.value("steps", Json::array()), file_, held);
  } else {
    // Each part is written out in place with the steps the runner keeps; its input is
    // planned from its own frame 1 and placed once the runner says the part has begun,
    // which it knows only in that part's first frame: no input of a part starts there.
    const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
    Json parts = Json::array();
    const Json& chain = script["chain"];
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const Json& entry = chain[i];
      std::string where = fmt::format("{}: chain entry {}", file_, i + 1);
      Json body = entry;
      if (entry.is_string()) {
        where = (folder / entry.get<std::string>()).string();
        body = engine::ReadJsonFile(where);
      }
      // "scene" and "comment" are kept from either kind of entry, but "wait" only from one written
      // inline; a "wait" inside a referenced file is left out.
      Json part = Json::object();
      for (const char* key : {"scene", "wait", "comment"})
        if (body.contains(key) && (entry.is_object() || std::string(key) != "wait"))
          part[key] = body[key];
      part["steps"] = Split(body.value("steps", Json::array()), where, held);
      // plan_ holds just this part's input here. A click at frame 3 is refused too, because its
      // press would fall in frame 1.
      for (const Planned& p : plan_)
        if (p.frame < 2)
          throw std::runtime_error(where + ": input in the first frame of a part of a chain " +
                                   "cannot be played through the window");
      partPlans_.push_back(std::move(plan_));
      // A moved-from vector has no promised content, so it is emptied before the next part is
      // planned.
      plan_.clear();
      partHeld_.push_back(held);
      parts.push_back(std::move(part));
    }
    remainder_["chain"] = std::move(parts);
  }
  // A stable sort keeps events of the same frame in the order they were planned. For a chain plan_
  // is still empty here.
  std::stable_sort(plan_.begin(), plan_.end(),
                   [](const Planned& a, const Planned& b) { return a.frame < b.frame; });
}

// With 100 frames before the part, its frame 2 becomes frame 102. The stored plan is copied, not
// used up, so call this once for each part or its input is planned twice. An index beyond the
// parts is ignored.
void ScriptedInput::BeginPart(std::size_t part, long frameBefore) {
  if (part >= partPlans_.size()) return;
  for (Planned p : partPlans_[part]) {
    p.frame += frameBefore;
    plan_.push_back(std::move(p));
  }
  std::stable_sort(plan_.begin(), plan_.end(),
                   [](const Planned& a, const Planned& b) { return a.frame < b.frame; });
}

void ScriptedInput::PushBefore(long frame, SDL_Window* w, const engine::RenderView& view,
                               float pixelScale) {
  // Element rectangles are in picture pixels, mouse events in window units: at a scale of 2, pixel
  // 400 is aimed at 200.
  const float toWindow = pixelScale > 0 ? 1.0f / pixelScale : 1.0f;
  // The plan is kept in frame order: only this frame's events are looked at.
  const auto first = std::lower_bound(plan_.begin(), plan_.end(), frame,
                                      [](const Planned& p, long f) { return p.frame < f; });
  for (auto at = first; at != plan_.end() && at->frame == frame; ++at) {
    const Planned& p = *at;
    switch (p.kind) {
      case Planned::KeyDown:
      case Planned::KeyUp:
        Push(Key(w, p.key, p.kind == Planned::KeyDown));
        break;
      case Planned::Motion:
        // Only the relative movement matters here; the position repeats the last click's aim.
        Push(Motion(w, int(aimX_), int(aimY_), int(p.dx), int(p.dy)));
        break;
      case Planned::FireDown:
      case Planned::FireUp: {
        // Aimed at the top-left corner, where no interface element takes the press.
        Push(Button(w, 0, 0, p.kind == Planned::FireDown));
        break;
      }
      case Planned::ClickDown: {
        auto it = std::find_if(view.interface.begin(), view.interface.end(),
                               [&](const auto& e) { return e.object == p.object; });
        if (it == view.interface.end()) {
          // A missing target is reported and the run goes on, with the aim left where it was.
          fmt::print(stderr, "{}: frame {}: no '{}' on the screen to click\n", file_, frame,
                     p.object);
          break;
        }
        aimX_ = (it->rect.x + it->rect.w / 2) * toWindow;
        aimY_ = (it->rect.y + it->rect.h / 2) * toWindow;
        // The pointer is brought to the element before the press, with zero relative movement so
        // that the view does not turn.
        Push(Motion(w, int(aimX_), int(aimY_), 0, 0));
        Push(Button(w, int(aimX_), int(aimY_), true));
        break;
      }
      case Planned::ClickUp:
        // Uses the stored aim, so the release lands where the press did even if the element has
        // moved since.
        Push(Button(w, int(aimX_), int(aimY_), false));
        break;
    }
  }
}

}  // namespace fp::window
