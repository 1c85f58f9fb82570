#include "web/page/touch_controls.h"

#include <gtest/gtest.h>

namespace fp::web {
namespace {

// A phone held sideways: 844 x 390 CSS pixels at 3x.
constexpr float kW = 2532, kH = 1170;

struct Phone : ::testing::Test {
  Phone() {
    touch.SetScreen(kW, kH);
    touch.SetShown(true);
  }
  engine::InputState Frame() {
    engine::InputState input;  // as after the keyboard and mouse mapping: nothing held
    touch.Apply(input);
    return input;
  }
  TouchControls touch;
};

TEST_F(Phone, ControlsLieOnScreenAndApart) {
  const TouchLayout l = touch.layout();
  for (const Circle& c : {l.stick, l.use, l.fire, l.pause}) {
    EXPECT_GE(c.x - c.r, 0);
    EXPECT_LE(c.x + c.r, kW);
    EXPECT_GE(c.y - c.r, 0);
    EXPECT_LE(c.y + c.r, kH);
  }
  EXPECT_FALSE(l.use.Contains(l.fire.x, l.fire.y));
  EXPECT_FALSE(l.fire.Contains(l.use.x, l.use.y));
  EXPECT_LT(l.stick.x, kW / 2);
  EXPECT_GT(l.fire.x, kW / 2);
}

TEST_F(Phone, StickWalksWhileASecondFingerLooksAndFires) {
  const Circle s = touch.layout().stick;
  touch.FingerDown(0, s.x, s.y);
  touch.FingerMoved(0, s.x, s.y - 3 * s.r);  // far past the rim: full speed forward
  touch.FingerDown(1, kW / 2, kH / 2);       // open ground: looks
  touch.FingerMoved(1, kW / 2 + 40, kH / 2 - 20);
  engine::InputState in = Frame();
  EXPECT_FLOAT_EQ(in.axes["Vertical"], 1.0f);
  EXPECT_NEAR(in.axes["Horizontal"], 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(in.axes["Mouse X"], 4.0f);  // 40 pixels x 0.1, as a mouse
  EXPECT_FLOAT_EQ(in.axes["Mouse Y"], 2.0f);  // dragging up looks up

  // Look motion lasts one frame; the stick holds while its finger does.
  in = Frame();
  EXPECT_EQ(in.axes.count("Mouse X"), 0u);
  EXPECT_FLOAT_EQ(in.axes["Vertical"], 1.0f);

  const Circle f = touch.layout().fire;
  touch.FingerUp(1);
  touch.FingerDown(2, f.x, f.y);
  in = Frame();
  EXPECT_TRUE(in.pressed.count("Fire"));
  in = Frame();
  EXPECT_TRUE(in.held.count("Fire"));
  EXPECT_FALSE(in.pressed.count("Fire"));
  EXPECT_FLOAT_EQ(in.axes["Vertical"], 1.0f);

  touch.FingerUp(0);
  in = Frame();
  EXPECT_EQ(in.axes.count("Vertical"), 0u);  // the keyboard's value stands again
}

TEST_F(Phone, ATapShorterThanAFrameStillPressesUseAndPause) {
  const TouchLayout l = touch.layout();
  touch.FingerDown(0, l.use.x, l.use.y);
  touch.FingerUp(0);
  touch.FingerDown(1, l.pause.x, l.pause.y);
  touch.FingerUp(1);
  engine::InputState in = Frame();
  EXPECT_TRUE(in.pressed.count("Use"));
  EXPECT_TRUE(in.keysPressed.count(Key::Escape));
  in = Frame();
  EXPECT_FALSE(in.held.count("Use"));
  EXPECT_FALSE(in.keysPressed.count(Key::Escape));
}

TEST_F(Phone, HiddenControlsTakeNoTouchAndLetGo) {
  const Circle s = touch.layout().stick;
  touch.FingerDown(0, s.x, s.y - s.r);
  touch.SetShown(false);  // the pause menu opens while the stick is held
  engine::InputState in = Frame();
  EXPECT_TRUE(in.axes.empty());
  touch.FingerDown(1, touch.layout().use.x, touch.layout().use.y);
  in = Frame();
  EXPECT_TRUE(in.held.empty());
  touch.SetShown(true);
  touch.FingerMoved(0, s.x, s.y);  // a finger from before does not come back as the stick
  in = Frame();
  EXPECT_TRUE(in.axes.empty());
}

TEST_F(Phone, NoLookWhileTheCursorIsFree) {
  touch.FingerDown(0, kW / 2, kH / 2);
  touch.FingerMoved(0, kW / 2 + 50, kH / 2);
  engine::InputState in;
  in.cursorLocked = false;
  touch.Apply(in);
  EXPECT_EQ(in.axes.count("Mouse X"), 0u);
}

}  // namespace
}  // namespace fp::web
