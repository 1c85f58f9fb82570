// Interface layout: anchors, stretching, nesting and the reference-screen scale.
#include "engine/ui_layout.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using engine::PixelRect;
using nlohmann::json;

// For "Stretch" the same two pairs are read as insets: offset is left and top, size is right and
// bottom.
json Rect(const char* anchor, json offset, json size) {
  return {{"type", "ScreenRect"}, {"anchor", anchor}, {"offset", offset}, {"size", size}};
}

TEST(ScreenLayout, EachAnchorPlacesTheRectangleOnTheScreen) {
  // In the same order as the expected rectangles, which are matched by index. Offsets always count
  // right and down, even from the far edges: Right gives x = 1280 - 100 + 10 = 1190, Center 590 +
  // 10 = 600, Bottom y = 720 - 50 + 20 = 690.
  const char* anchors[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                           "Right",   "BottomLeft", "Bottom",   "BottomRight"};
  // 100 x 50 rectangles offset by (10, 20) from each anchor of a 1280 x 720 screen.
  const PixelRect want[] = {{10, 20, 100, 50},  {600, 20, 100, 50},  {1190, 20, 100, 50},
                            {10, 355, 100, 50}, {600, 355, 100, 50}, {1190, 355, 100, 50},
                            {10, 690, 100, 50}, {600, 690, 100, 50}, {1190, 690, 100, 50}};
  std::vector<json> objects;
  for (const char* a : anchors)
    objects.push_back(Obj(a, json::array({Rect(a, {10, 20}, {100, 50})})));
  objects.push_back(Obj("fill", json::array({Rect("Stretch", {10, 20}, {30, 40})})));
  Stage s({Scene("ui", objects)});
  // The screen size is an argument of each query, so one loaded stage serves every screen below.
  auto at = [&](const char* id, float w = 1280, float h = 720) {
    return engine::ResolveScreenRect(s.engine().world(), s.Object(id).Id(), w, h);
  };
  for (std::size_t i = 0; i < std::size(anchors); ++i)
    EXPECT_EQ(at(anchors[i]), want[i]) << anchors[i];
  // 1280 - 10 - 30 = 1240 wide and 720 - 20 - 40 = 660 high.
  EXPECT_EQ(at("fill"), (PixelRect{10, 20, 1240, 660}))
      << "insets left 10, top 20, right 30, bottom 40";

  // Other screens scale by min(w / 1280, h / 720) and keep anchors at the edges.
  EXPECT_EQ(at("TopLeft", 640, 360), (PixelRect{5, 10, 50, 25}));
  // The scale is min(1.5, 1) = 1, so the size stays and x = 1920 - 100 + 10 = 1830.
  EXPECT_EQ(at("TopRight", 1920, 720), (PixelRect{1830, 20, 100, 50}))
      << "wide: height sets the scale";
  // Here min(1, 2) = 1 and y = 1440 - 50 + 20 = 1410.
  EXPECT_EQ(at("BottomRight", 1280, 1440), (PixelRect{1190, 1410, 100, 50}))
      << "tall: width sets it";
  // At scale 2 the insets double: 2560 - 20 - 60 = 2480 and 1440 - 40 - 80 = 1320.
  EXPECT_EQ(at("fill", 2560, 1440), (PixelRect{20, 40, 2480, 1320}));
}

TEST(ScreenLayout, ElementsSitInTheNearestAncestorWithARectangle) {
  // "group" has no rectangle, so "deep" and "plain" below it are laid out in "panel", two levels
  // up.
  json panel = Obj(
      "panel", json::array({Rect("Center", {0, 0}, {400, 200})}),
      {{"children",
        json::array(
            {Obj("corner", json::array({Rect("TopLeft", {10, 10}, {100, 50})})),
             Obj("cover", json::array({Rect("Stretch", {0, 0}, {0, 0})})),
             Obj("group", json::array(),
                 {{"children", json::array({Obj("plain", json::array({{{"type", "TextLabel"}}})),
                                            Obj("deep", json::array({Rect("BottomRight", {0, 0},
                                                                          {40, 20})}))})}})})}});
  Stage s({Scene("ui", {panel, Obj("loose", json::array({{{"type", "TextLabel"}}}))})});
  auto at = [&](const char* id, float w = 1280, float h = 720) {
    return engine::ResolveScreenRect(s.engine().world(), s.Object(id).Id(), w, h);
  };
  EXPECT_EQ(at("panel"), (PixelRect{440, 260, 400, 200}));
  // The panel's corner (440, 260) plus the offset of 10 each way.
  EXPECT_EQ(at("corner"), (PixelRect{450, 270, 100, 50}));
  EXPECT_EQ(at("cover"), at("panel"));
  // The panel ends at (840, 460); less the size of 40 x 20 that is (800, 440).
  EXPECT_EQ(at("deep"), (PixelRect{800, 440, 40, 20})) << "through an ancestor without a rectangle";
  // The default is 320 x 60. Centred in the panel, x = 440 + (400 - 320) / 2 = 480; "loose" gets
  // the same numbers from the screen because the panel is itself centred there.
  EXPECT_EQ(at("plain"), (PixelRect{480, 330, 320, 60})) << "no rectangle: the default, centred";
  EXPECT_EQ(at("loose"), (PixelRect{480, 330, 320, 60}));
  // Half scale applies to panel and child alike: the panel starts at (220, 130), and the offset
  // adds 5.
  EXPECT_EQ(at("corner", 640, 360), (PixelRect{225, 135, 50, 25}));
}

}  // namespace
}  // namespace fp::test
