// The picture shows what the scene holds.
#include <gtest/gtest.h>

#include "camera_fx/glitch_effect.h"
#include "tests/support/harness.h"
#include "tests/window/offscreen_stage.h"

namespace fp::test {
namespace {

using json = nlohmann::json;
constexpr int kW = OffscreenPainter::kWidth, kH = OffscreenPainter::kHeight;

json CameraAt(json position) {
  return Obj("eye", json::array({{{"type", "Camera"}, {"main", true}}}), {{"position", position}});
}

bool Greyish(std::uint32_t rgb) {
  const int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
  return std::abs(r - g) < 12 && std::abs(g - b) < 16 && r > 40;
}

TEST(ScenePicture, BoxInFrontOfTheCameraCoversTheCentreAndNotTheCorners) {
  Stage s({Scene("a", {CameraAt({0, 0, 0}), Obj("box", json::array({{{"type", "BoxCollider"}}}),
                                                {{"position", {0, 0, 3}}})})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_TRUE(Greyish(pic.At(kW / 2, kH / 2))) << std::hex << pic.At(kW / 2, kH / 2);
  // The sky shows around it.
  EXPECT_FALSE(Greyish(pic.At(2, 2))) << std::hex << pic.At(2, 2);
}

TEST(ScenePicture, BoxBehindTheCameraAndTriggerVolumesAreNotDrawn) {
  Stage s({Scene(
      "a", {CameraAt({0, 0, 0}),
            Obj("behind", json::array({{{"type", "BoxCollider"}}}), {{"position", {0, 0, -3}}}),
            Obj("volume", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}}),
                {{"position", {0, 0, 3}}})})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_FALSE(Greyish(pic.At(kW / 2, kH / 2))) << std::hex << pic.At(kW / 2, kH / 2);
}

TEST(ScenePicture, SameSceneGivesTheSameBytes) {
  Stage s(
      {Scene("a", {CameraAt({0, 1, -4}),
                   Obj("box", json::array({{{"type", "BoxCollider"}}}), {{"position", {0, 0, 3}}}),
                   Obj("title", json::array({{{"type", "TextLabel"}, {"text", "HELLO"}}}))})});
  s.Frames(1);
  render::Picture a = OffscreenPainter::Shared().Paint(s.engine());
  render::Picture b = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_EQ(a.rgba, b.rgba);
}

TEST(ScenePicture, GlitchEffectDisturbsThePictureOnlyWhileItRuns) {
  auto scene = [](float intensity) {
    return Scene(
        "a",
        {Obj("eye",
             json::array(
                 {{{"type", "Camera"}, {"main", true}},
                  {{"type", "GlitchEffect"}, {"shader", "glitch"}, {"intensity", intensity}}})),
         Obj("box", json::array({{{"type", "BoxCollider"}}}), {{"position", {0.3, 0, 3}}})});
  };
  Stage calm({scene(0)});
  calm.Frames(1);
  Stage wild({scene(1)});
  wild.Frames(1);
  // The effect's own draws decide its values; force a visible state through its material.
  render::Picture steady = OffscreenPainter::Shared().Paint(calm.engine());
  auto& effect = wild.Get<camera_fx::GlitchEffect>("eye");
  effect.material().SetFloat("displace", 0.5f);
  effect.material().SetFloat("scale", 0.8f);
  render::Picture glitched = OffscreenPainter::Shared().Paint(wild.engine());
  EXPECT_NE(steady.rgba, glitched.rgba);
  // At intensity 0 with undisturbed values the pass is invisible.
  Stage plain({Scene("a", {CameraAt({0, 0, 0}), Obj("box", json::array({{{"type", "BoxCollider"}}}),
                                                    {{"position", {0.3, 0, 3}}})})});
  plain.Frames(1);
  render::Difference d =
      render::Compare(OffscreenPainter::Shared().Paint(plain.engine()), steady, 2);
  EXPECT_EQ(d.pixelsOff, 0) << "worst " << d.worst;
}

}  // namespace
}  // namespace fp::test
