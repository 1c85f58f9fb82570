// The pointer coming onto a menu button plays btnFX's hover sound through the
// button's pointer-enter call list, once per entry, on the topmost live button.
#include <gtest/gtest.h>

#include "engine/script.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// The id does three jobs: it names the object, it is the target of the button's own call list, and
// it gives the sound its name, so "play" is heard as "play_hover". The id "locked" is the one that
// makes a button not interactable. Fields in `extra` go on the object, not on a component.
json HoverButton(const std::string& id, json rect, json extra = json::object()) {
  return Obj(
      id,
      json::array(
          {rect,
           {{"type", "btnFX"}, {"myFx", "sounds"}, {"hoverFx", id + "_hover"}},
           {{"type", "Button"},
            {"interactable", id != "locked"},
            {"onPointerEnter",
             json::array({{{"target", id}, {"component", "btnFX"}, {"op", "HoverSound"}}})}}}),
      extra);
}

json Rect(const char* anchor, json offset, json size) {
  return {{"type", "ScreenRect"}, {"anchor", anchor}, {"offset", offset}, {"size", size}};
}

TEST(ButtonHover, EachEntryOntoTheTopmostLiveButtonPlaysItsHoverSound) {
  Stage s({Scene("level0", {Obj("sounds", json::array({{{"type", "AudioSource"}}})),
                            HoverButton("play", Rect("TopLeft", {0, 0}, {200, 100})),
                            HoverButton("cover", Rect("TopLeft", {100, 0}, {200, 100})),
                            HoverButton("locked", Rect("BottomLeft", {0, 0}, {200, 100})),
                            HoverButton("hidden", Rect("BottomRight", {0, 0}, {200, 100}),
                                        {{"active", false}})})});
  // The point (50, 50) lies only on play, which spans x 0 to 200. The point (150, 50) lies on play
  // and on cover, which starts at x 100, and (640, 360) lies on no button. The gaps between steps
  // leave frames in which the pointer rests where it is.
  engine::Script script(json::parse(R"({"steps": [
      {"frame": 2, "pointer": [50, 50]},
      {"frame": 4, "pointer": [150, 50]},
      {"frame": 6, "pointer": [640, 360]},
      {"frame": 8, "pointer": "locked"},
      {"frame": 10, "pointer": [50, 50]},
      {"frame": 12, "pointer": [1200, 700]},
      {"frame": 14, "pointer": null},
      {"frame": 16, "pointer": "nobody"}]})"),
                        "hover.json");
  std::vector<std::string> heard;
  for (long frame = 1; frame <= 16; ++frame) {
    // The script has to act before the frame is played, so that the frame sees the new pointer
    // position. Frame 1 starts at time 0, hence frame - 1.
    script.BeforeFrame(s.engine(), frame, (frame - 1) / 60.0);
    s.Frames(1);
    // The trace keeps growing over the run, so only entries stamped with the current frame are
    // taken; otherwise each sound would be added again in every later frame.
    for (const auto& e : s.Events("sound"))
      if (e.frame == frame) heard.push_back(e.value.get<std::string>());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "play_hover",    // onto play
                       "cover_hover",   // the later button lies on top
                       "locked_hover",  // pointed at by its id; not clickable, still answers
                       "play_hover"}))  // off, then back
      << "the hidden button and staying on a button play nothing";
  // The one step that fails is the last, whose name matches no object. The null at frame 14 is
  // accepted.
  ASSERT_EQ(script.failures().size(), 1u);
  EXPECT_NE(script.failures()[0].find("\"pointer\" is [x, y] in pixels"), std::string::npos);
}

}  // namespace
}  // namespace fp::test
