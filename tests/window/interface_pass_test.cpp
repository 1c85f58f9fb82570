// Clicks and drags through the interface pass reach the scene's buttons and sliders.
#include <gtest/gtest.h>

#include "engine/dialogs.h"
#include "engine/render_view.h"
#include "tests/support/harness.h"
#include "tests/window/offscreen_stage.h"

namespace fp::test {
namespace {

using json = nlohmann::json;

// Sends pointer states through the painted interface and checks what reaches the scene. Element
// looks up where an object is drawn at the painter's size, At makes a pointer at a fraction of its
// width, and Touch runs one interface pass with that pointer. A click takes two passes, one with
// the button down and one with it up, and its effect is queued until the engine plays another
// frame, so tests run a frame before they look. The last test leaves the painter out and answers a
// dialog directly.
engine::InterfaceElement Element(engine::Engine& e, const std::string& object) {
  engine::RenderView v =
      engine::TakeRenderView(e, OffscreenPainter::kWidth, OffscreenPainter::kHeight);
  for (const auto& el : v.interface)
    if (el.object == object) return el;
  ADD_FAILURE() << "no element " << object;
  return {};
}

window::Pointer At(const engine::InterfaceElement& e, float fx, bool down) {
  return {true, e.rect.x + e.rect.w * fx, e.rect.y + e.rect.h / 2, down};
}

TEST(InterfacePass, ClickRunsTheButtonAfterTheNextFramesHooks) {
  Stage s({Scene("a", {Obj("go", json::array({{{"type", "TextLabel"}, {"text", "GO"}},
                                              {{"type", "Button"}}}))})});
  s.Frames(1);
  auto& painter = OffscreenPainter::Shared();
  const auto go = Element(s.engine(), "go");
  painter.Touch(s.engine(), At(go, 0.5f, true));
  painter.Touch(s.engine(), At(go, 0.5f, false));
  // The release has completed the click, but the button's hooks must not run outside a frame, so
  // nothing is traced yet.
  EXPECT_EQ(s.Count("click"), 0) << "queued, not run between frames";
  s.Frames(1);
  ASSERT_EQ(s.Count("click"), 1);
  EXPECT_EQ(s.Events("click")[0].object, "go");
}

// The interface runs after the frame has played, when the device has already forgotten
// the frame's press: a click quicker than a frame must still press the button, once.
TEST(InterfacePass, ClickFromTheDeviceRunsTheButtonOnceHoweverShort) {
  struct Case {
    const char* name;
    bool upInTheSameFrame;
  };
  for (const Case c :
       {Case{"down and up inside one frame", true}, Case{"up in the frame after", false}}) {
    SCOPED_TRACE(c.name);
    Stage s({Scene("a", {Obj("go", json::array({{{"type", "Button"}}}))})});
    s.Frames(1);
    const auto go = Element(s.engine(), "go");
    const float x = go.rect.x + go.rect.w / 2, y = go.rect.y + go.rect.h / 2;
    window::DeviceState device;
    // Keeps the order of the real loop: play the frame, let the device forget its events, then
    // give the interface the pointer. PointerAfterFrame must still report a press that the device
    // has just closed.
    auto frameThenInterface = [&] {
      s.Frames(1);
      device.EndFrame();
      OffscreenPainter::Shared().Touch(s.engine(), window::PointerAfterFrame(device, false));
    };
    device.PointerMoved(x, y, 0, 0);
    // Marked as landing on the interface, so the press is not taken as a shot.
    device.LeftDown(x, y, true);
    if (c.upInTheSameFrame) device.LeftUp(x, y);
    frameThenInterface();
    if (!c.upInTheSameFrame) device.LeftUp(x, y);
    // The release needs a pass of its own and the queued click a further frame; the remaining
    // round would show a second click if the press were reported twice.
    for (int i = 0; i < 3; ++i) frameThenInterface();
    EXPECT_EQ(s.Count("click"), 1);
  }
}

TEST(InterfacePass, PressThatLeavesTheButtonBeforeReleaseIsNoClick) {
  Stage s({Scene("a", {Obj("go", json::array({{{"type", "Button"}}}))})});
  s.Frames(1);
  auto& painter = OffscreenPainter::Shared();
  const auto go = Element(s.engine(), "go");
  painter.Touch(s.engine(), At(go, 0.5f, true));
  // Released near the screen's corner, away from the button, so the press and the release do not
  // meet on the same element.
  painter.Touch(s.engine(), {true, 1, 1, false});
  s.Frames(1);
  EXPECT_EQ(s.Count("click"), 0);
}

TEST(InterfacePass, DragSetsTheSliderFromThePointer) {
  Stage s({Scene("a", {Obj("volume", json::array({{{"type", "Slider"}, {"value", 0.2}}}))})});
  s.Frames(1);
  auto& painter = OffscreenPainter::Shared();
  const auto slider = Element(s.engine(), "volume");
  // Pressed at 0.1 with a starting value of 0.2: both are far from 0.75, so only the drag that
  // follows can give the expected value.
  painter.Touch(s.engine(), At(slider, 0.1f, true));
  painter.Touch(s.engine(), At(slider, 0.75f, true));
  painter.Touch(s.engine(), At(slider, 0.75f, false));
  s.Frames(1);
  EXPECT_NEAR(s.Get<Slider>("volume").value(), 0.75f, 0.02f);
}

TEST(InterfacePass, ResetQuestionDeletesOnlyOnYes) {
  Stage s({Scene("a", {})});
  auto& svc = s.engine().services();
  // With this flag set, DeleteAll only records the question, and AnswerDeleteAll carries it out or
  // drops it.
  svc.askBeforeDeletingAll = true;
  s.engine().settings().SetInt("Level", 4);
  Settings::DeleteAll();
  EXPECT_TRUE(svc.deleteAllAsked);
  EXPECT_TRUE(s.engine().settings().HasKey("Level")) << "nothing deleted before the answer";
  engine::AnswerDeleteAll(s.engine(), false);
  EXPECT_TRUE(s.engine().settings().HasKey("Level"));
  // Asked anew, because the "no" settled the first question; only this second one is answered with
  // yes.
  Settings::DeleteAll();
  engine::AnswerDeleteAll(s.engine(), true);
  EXPECT_FALSE(s.engine().settings().HasKey("Level"));
}

}  // namespace
}  // namespace fp::test
