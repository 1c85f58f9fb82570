// Keys and the mouse onto the input layer's buttons and axes.
#include "window/input_mapping.h"

#include <gtest/gtest.h>

#include "engine/ui_layout.h"
#include "tests/support/harness.h"

namespace fp::window {
namespace {

// Checks how device events become game input, and how a point in the window becomes a point on the
// game's own screen. Key, button and pointer events collect in a DeviceState, and InputMapper::Map
// turns them into axes, held buttons and fresh presses on an InputState. Both states keep what
// happened until their EndFrame, so a test stands for one frame until it calls them. An axis that
// was not written reads as zero here, so an absent axis and a centred one look the same.
float Axis(const engine::InputState& in, const char* name) {
  auto it = in.axes.find(name);
  return it == in.axes.end() ? 0.0f : it->second;
}

TEST(InputMapping, KeysMoveOnTheWalkerAxes) {
  struct Case {
    std::vector<DeviceKey> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{DeviceKey::W}, 0, 1},
      {{DeviceKey::S}, 0, -1},
      {{DeviceKey::A}, -1, 0},
      {{DeviceKey::Right}, 1, 0},
      {{DeviceKey::Up, DeviceKey::D}, 1, 1},
      {{DeviceKey::A, DeviceKey::D}, 0, 0},   // both sides cancel
      {{DeviceKey::W, DeviceKey::Up}, 0, 1},  // a key and its arrow are one direction
  };
  for (const Case& c : cases) {
    // Device, mapper and input are new for each case, so no key stays down from the case before.
    DeviceState device;
    for (DeviceKey k : c.keys) device.KeyDown(k, false);
    engine::InputState in;
    InputMapper().Map(device, in);
    EXPECT_EQ(Axis(in, "Horizontal"), c.horizontal);
    EXPECT_EQ(Axis(in, "Vertical"), c.vertical);
  }
}

TEST(InputMapping, HeldKeyIsPressedInItsFirstFrameOnly) {
  DeviceState device;
  InputMapper mapper;
  engine::InputState in;
  device.KeyDown(DeviceKey::E, false);
  device.KeyDown(DeviceKey::Escape, false);
  mapper.Map(device, in);
  EXPECT_TRUE(in.held.count("Use") && in.pressed.count("Use"));
  EXPECT_TRUE(in.keysPressed.count(Key::Escape));
  // Both sides have to close the frame: one drops the presses already reported, the other the
  // events already mapped. The mapper itself is kept, as it would be in play.
  in.EndFrame();
  device.EndFrame();
  device.KeyDown(DeviceKey::E, true);  // the system's key repeat
  mapper.Map(device, in);
  EXPECT_TRUE(in.held.count("Use"));
  EXPECT_FALSE(in.pressed.count("Use"));
  EXPECT_FALSE(in.keysPressed.count(Key::Escape));
}

TEST(InputMapping, TapWithinOneFrameStillCounts) {
  DeviceState device;
  engine::InputState in;
  device.KeyDown(DeviceKey::E, false);
  device.KeyUp(DeviceKey::E);
  // The last argument says whether the press landed on the interface; false lets it count as a
  // shot.
  device.LeftDown(5, 5, false);
  device.LeftUp(5, 5);
  InputMapper().Map(device, in);
  EXPECT_TRUE(in.pressed.count("Use"));
  EXPECT_TRUE(in.pressed.count("Fire"));
}

TEST(InputMapping, PressOnTheInterfaceIsNotAShot) {
  engine::RenderView view;
  engine::InterfaceElement button;
  button.kind = engine::ElementKind::Button;
  button.interactable = true;
  // Covers x from 100 to 150 and y from 100 to 120, so (120, 110) is on the button and (10, 10) is
  // not.
  button.rect = {100, 100, 50, 20};
  view.interface.push_back(button);
  EXPECT_TRUE(OnInterface(view, 120, 110, false));
  EXPECT_FALSE(OnInterface(view, 10, 10, false));
  EXPECT_TRUE(OnInterface(view, 10, 10, true)) << "a dialog takes every press";

  DeviceState device;
  engine::InputState in;
  // Whether the press belongs to the interface is settled when the button goes down and kept with
  // the device, so the mapper needs no view of the screen.
  device.LeftDown(120, 110, OnInterface(view, 120, 110, false));
  InputMapper().Map(device, in);
  EXPECT_FALSE(in.held.count("Fire"));
}

TEST(InputMapping, MouseLooksOnlyWhileTheCursorIsLocked) {
  DeviceState device;
  device.PointerMoved(50, 50, 20, -10);
  engine::InputState in;
  in.cursorLocked = true;
  InputMapper().Map(device, in);
  EXPECT_FLOAT_EQ(Axis(in, "Mouse X"), 20 * kLookUnitsPerPixel);
  EXPECT_FLOAT_EQ(Axis(in, "Mouse Y"), 10 * kLookUnitsPerPixel) << "moving up looks up";
  // Neither state has ended its frame, so the motion is still there and the axis still holds its
  // value from the first Map. The second Map must clear it, not merely skip it.
  in.cursorLocked = false;
  InputMapper().Map(device, in);
  EXPECT_EQ(Axis(in, "Mouse X"), 0);
}

}  // namespace
}  // namespace fp::window

namespace fp::test {
namespace {

TEST(LogicalPointer, OverAButtonLandsOnThatButtonOnAnyWindowShape) {
  using json = nlohmann::json;
  Stage s({Scene("a", {Obj("corner", json::array({{{"type", "Button"}},
                                                  {{"type", "ScreenRect"},
                                                   {"anchor", "TopRight"},
                                                   {"size", {200, 100}}}}))})});
  s.Frames(1);
  // A wide window: the corner button sits further right than on the 16:9 screen.
  engine::RenderView view = engine::TakeRenderView(s.engine(), 2000, 720);
  const auto& b = view.interface.at(0);
  // The point is 10 pixels inside the button's corner as drawn in the window, and it must come out
  // 10 pixels inside the same corner on the 1280 x 720 screen, although the button has a different
  // x there.
  const Vec2 p =
      window::LogicalPointer(s.engine().world(), view, 1280, 720, b.rect.x + 10, b.rect.y + 10);
  const engine::PixelRect logical = engine::ResolveScreenRect(s.engine().world(), b.id, 1280, 720);
  EXPECT_FLOAT_EQ(p.x, logical.x + 10);
  EXPECT_FLOAT_EQ(p.y, logical.y + 10);
  // No element lies under this point, so plain scaling applies: 1000 / 2000 of the width is 640 of
  // 1280.
  const Vec2 away = window::LogicalPointer(s.engine().world(), view, 1280, 720, 1000, 360);
  EXPECT_FLOAT_EQ(away.x, 640) << "elsewhere the picture is scaled";
}

}  // namespace
}  // namespace fp::test
